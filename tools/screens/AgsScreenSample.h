#pragma once
// The small AGS 4 file and dictionary of our own that the pictures of the
// AGS windows show: the file and its dictionary written into a work folder
// (the dictionary's folder standing in for the program-data folder), the
// file opened and its groups listed, as the import dialog does it.

#include "ags/AGSImportTableUnit.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;
class TdmAGS;

class TAgsScreenSample {
public:
    // Writes both files into work and opens the file; Ok() tells whether it worked.
    explicit TAgsScreenSample(const QString &work);
    ~TAgsScreenSample();  // clears dmAGS when it is this sample's dictionary
    TAgsScreenSample(const TAgsScreenSample &) = delete;
    TAgsScreenSample &operator=(const TAgsScreenSample &) = delete;

    bool Ok() const { return m_ok; }
    TImportControl &Control() { return m_control; }
    // Loads a group into the reader's block; false when the file lacks it.
    bool LoadGroup(const QString &group);
    // The dictionary's description of a group.
    QString GroupDescription(const QString &group) const;

    // The data kinds the import dialog offers for a data group.
    static QStringList OfferedKinds();

private:
    std::unique_ptr<TdmAGS> m_dictionary;
    TImportControl m_control;
    bool m_ok = false;
};

// Keeps the sample alive as long as the widget.
void KeepSampleWith(QWidget &widget, std::shared_ptr<TAgsScreenSample> sample);
