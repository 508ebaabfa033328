#pragma once
// Facts about the machine and the running program for the diagnostic report.
// Each routine raises Exception when it cannot tell; the report then leaves
// that line out. Tests put their own provider in place.

#include <QString>

#include <memory>

class TSystemInfo {
public:
    virtual ~TSystemInfo();

    // The remote client the session runs for; empty when the session is local.
    virtual QString RemoteClientName() = 0;
    virtual QString OperatingSystem() = 0;
    virtual QString MemoryStatus() = 0;
    virtual QString SystemLanguage() = 0;
    virtual QString SystemUpTime() = 0;
    virtual QString ProgramUpTime() = 0;
    // Empty when the processor's name is not known.
    virtual QString ProcessorName() = 0;
    virtual int ProcessorCount() = 0;
    virtual QString DisplayMode() = 0;
    virtual qint64 ProcessId() = 0;
    virtual QString AllocatedMemory() = 0;
    virtual bool IsAdmin() = 0;
};

// Days, hours, minutes and seconds: "3 days 04:05:06", "00:00:09".
QString FormatUpTime(qint64 seconds);

// The running machine: /proc, uname, QSysInfo and the primary screen.
class TLinuxSystemInfo : public TSystemInfo {
public:
    // procFolder is "/proc" except in tests.
    explicit TLinuxSystemInfo(QString procFolder = QStringLiteral("/proc"));

    QString RemoteClientName() override;
    QString OperatingSystem() override;
    QString MemoryStatus() override;
    QString SystemLanguage() override;
    QString SystemUpTime() override;
    QString ProgramUpTime() override;
    QString ProcessorName() override;
    int ProcessorCount() override;
    QString DisplayMode() override;
    qint64 ProcessId() override;
    QString AllocatedMemory() override;
    bool IsAdmin() override;

private:
    QString ReadProc(const QString &name) const;
    // The value of "key:" in a /proc file of "key: value" lines.
    QString ProcField(const QString &name, const QString &key) const;

    QString m_proc;
};

// The provider the report uses; the running machine unless a test set one.
TSystemInfo &SystemInfo();
void SetSystemInfo(std::unique_ptr<TSystemInfo> provider);
