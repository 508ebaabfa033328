#include "compile/OutputNames.h"

#include "compile/HtmlExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#include <sys/stat.h>

namespace {

bool IsControl(QChar c)
{
    return c.unicode() < 32 || c.unicode() == 127;
}

// Names resolved as SameFile compares them, each once: the device and inode
// of a file that exists (links and every spelling alike), else the absolute
// path with its folder resolved. Folders are resolved once each, so the
// pictures of a thousand pages in one folder cost one folder look-up.
class TIdentities {
public:
    // "#device:inode" or the resolved path; the two never look alike.
    QString Key(const QString &name)
    {
        struct stat info {};
        if (::stat(QFile::encodeName(name).constData(), &info) == 0)
            return QStringLiteral("#%1:%2").arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
        return Folder(name) + u'/' + QFileInfo(name).fileName();
    }
    // The resolved folder of the name (the name need not exist).
    QString Folder(const QString &name)
    {
        const QString absolute = QFileInfo(name).absolutePath();
        auto found = m_folders.constFind(absolute);
        if (found != m_folders.constEnd())
            return *found;
        const QString canonical = QFileInfo(absolute).canonicalFilePath();
        return *m_folders.insert(absolute, canonical.isEmpty() ? QDir::cleanPath(absolute) : canonical);
    }

private:
    QHash<QString, QString> m_folders;
};

// What the page pictures of an HTML page start with: its name without the
// extension, and "_" when that ends in a digit (HtmlPictureName).
QString PicturePrefix(const QString &htmlName)
{
    const QString first = QFileInfo(HtmlPictureName(htmlName, 1)).fileName();
    return first.left(first.size() - int(qstrlen("1.png")));
}

// The prefix a file name would have as a page picture ("T" for "T12.png"),
// or nothing when it cannot be one.
std::optional<QString> PrefixAsPicture(const QString &fileName)
{
    static const QString png = QStringLiteral(".png");
    if (!fileName.endsWith(png))
        return std::nullopt;
    qsizetype end = fileName.size() - png.size();
    qsizetype digits = end;
    while (digits > 0 && fileName[digits - 1].isDigit())
        --digits;
    // Page numbers start at 1 and have no leading zero.
    if (digits == end || fileName[digits] == u'0')
        return std::nullopt;
    return fileName.left(digits);
}

// " of the run", " of entry 2".
QString Owned(const QString &owner)
{
    return owner.isEmpty() ? QString() : u' ' + owner;
}

QString Capitalised(QString words)
{
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

}  // namespace

bool HasControlCharacter(const QString &name)
{
    return std::any_of(name.begin(), name.end(), IsControl);
}

QString PrintableName(const QString &name)
{
    QString shown;
    for (QChar c : name)
        shown += IsControl(c) ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return shown;
}

QString OutputRefusal(const QString &output, const QStringList &inputs)
{
    if (HasControlCharacter(output))
        return QStringLiteral("The output name [%1] holds a control character").arg(PrintableName(output));
    for (const QString &input : inputs)
        if (SameFile(output, input))
            return QStringLiteral("The output [%1] is the input [%2] of the run").arg(output, input);
    return QString();
}

QString OutputMeetingRefusal(const QString &output, const QStringList &otherOutputs)
{
    for (const QString &other : otherOutputs)
        if (SameFile(output, other))
            return output == other
                       ? QStringLiteral("The output [%1] is asked for twice: two outputs of the run name it")
                             .arg(output)
                       : QStringLiteral("The output [%1] names the same file as the output [%2] of the run")
                             .arg(output, other);
    return QString();
}

QStringList PlannedOutputRefusals(const QStringList &outputs, const QStringList &inputs)
{
    const QString run = QStringLiteral("of the run");
    TRunFilePlan plan;
    for (const QString &input : inputs)
        plan.AddInput(input, QStringLiteral("the input"), run);
    for (const QString &output : outputs)
        plan.AddOutput(output, run);
    return plan.Refusals();
}

// ---------------------------------------------------------------------------
// TRunFilePlan
// ---------------------------------------------------------------------------

void TRunFilePlan::AddInput(const QString &name, const QString &what, const QString &owner)
{
    if (!name.isEmpty())
        m_inputs.push_back({name, what, owner});
}

void TRunFilePlan::AddOutput(const QString &name, const QString &owner, const QString &what)
{
    // A file without a name is never written: its own step fails.
    if (!name.isEmpty())
        m_outputs.push_back({name, what, owner});
}

void TRunFilePlan::AddPagePictures(const QString &htmlName, const QString &owner)
{
    if (!htmlName.isEmpty() && !HasControlCharacter(htmlName))
        m_pictureSeries.push_back({htmlName, QString(), owner});
}

QStringList TRunFilePlan::Refusals() const
{
    TIdentities identities;
    QStringList refusals;

    // "the output [x]", or the output's own words ("the PNG picture [x]").
    const auto described = [](const TFile &output) {
        return output.What.isEmpty() ? QStringLiteral("the output [%1]").arg(output.Name) : output.What;
    };
    // The output as a sentence begins: with its entry in a batch, where
    // every other file is named with its own.
    const auto subject = [&](const TFile &output) {
        return Capitalised(described(output)) +
               (output.Owner.startsWith(QLatin1String("of entry")) ? Owned(output.Owner) : QString());
    };
    QHash<QString, const TFile *> inputs;
    inputs.reserve(qsizetype(m_inputs.size()));
    // The first file of an identity names it: the run's own files come before the program's.
    for (const TFile &input : m_inputs) {
        const QString key = identities.Key(input.Name);
        if (!inputs.contains(key))
            inputs.insert(key, &input);
    }

    // Where the HTML pages of unknown page count put their pictures: the
    // resolved folder and the prefix, and the existing files their pictures
    // would replace, by identity.
    QHash<QString, const TFile *> pictureNames;
    QHash<QString, std::pair<const TFile *, QString>> existingPictures;
    for (const TFile &series : m_pictureSeries) {
        const QString prefix = PicturePrefix(series.Name);
        const QString folder = identities.Folder(series.Name);
        pictureNames.insert(folder + u'/' + prefix, &series);
        const QDir dir(folder);
        for (const QString &name : dir.entryList({prefix + QStringLiteral("*.png")}, QDir::Files | QDir::System))
            if (PrefixAsPicture(name) == prefix)
                existingPictures.insert(identities.Key(dir.filePath(name)), {&series, dir.filePath(name)});
    }
    // The HTML page whose pictures may be the file named so, if any.
    const auto pictureOf = [&](const QString &name, const QString &key) -> const TFile * {
        if (auto existing = existingPictures.constFind(key); existing != existingPictures.constEnd())
            return existing->first;
        const std::optional<QString> prefix = PrefixAsPicture(QFileInfo(name).fileName());
        return prefix ? pictureNames.value(identities.Folder(name) + u'/' + *prefix) : nullptr;
    };
    const auto pictureRefusal = [&](const QString &who, const TFile &series) {
        return QStringLiteral("%1 may be one of the pictures the HTML page [%2]%3 writes")
            .arg(who, series.Name, Owned(series.Owner));
    };

    QHash<QString, const TFile *> written;
    written.reserve(qsizetype(m_outputs.size()));
    for (const TFile &output : m_outputs) {
        if (HasControlCharacter(output.Name)) {
            refusals << QStringLiteral("The output name [%1]%2 holds a control character")
                            .arg(PrintableName(output.Name),
                                 output.Owner.startsWith(QLatin1String("of entry")) ? Owned(output.Owner) : QString());
            continue;
        }
        const QString key = identities.Key(output.Name);
        if (const TFile *input = inputs.value(key)) {
            refusals << QStringLiteral("%1 is %2 [%3]%4")
                            .arg(subject(output), input->What, input->Name, Owned(input->Owner));
            continue;
        }
        if (const TFile *earlier = written.value(key)) {
            refusals
                << (earlier->Name == output.Name && earlier->What.isEmpty() && output.What.isEmpty()
                        ? (earlier->Owner == output.Owner
                               ? QStringLiteral("%1 is asked for twice: two outputs%2 name it")
                                     .arg(subject(output), Owned(output.Owner))
                               : QStringLiteral("%1 is also an output%2").arg(subject(output), Owned(earlier->Owner)))
                        : QStringLiteral("%1 names the same file as %2%3")
                              .arg(subject(output), described(*earlier), Owned(earlier->Owner)));
            continue;
        }
        written.insert(key, &output);
        if (!m_pictureSeries.empty())
            if (const TFile *series = pictureOf(output.Name, key))
                refusals << pictureRefusal(subject(output), *series);
    }
    // An input a picture may replace is lost as surely as one an output names.
    if (!m_pictureSeries.empty())
        for (const TFile &input : m_inputs)
            if (const TFile *series = pictureOf(input.Name, identities.Key(input.Name)))
                refusals << pictureRefusal(Capitalised(input.What) +
                                               QStringLiteral(" [%1]%2").arg(input.Name, Owned(input.Owner)),
                                           *series);
    return refusals;
}
