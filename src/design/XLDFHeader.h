#pragma once
// The design header: page size, section heights, snap grid, units, title
// page, lock and file version of a log design, and its element "LDFX_HEADER"
// in the design file.
//
// Lengths are in design units (thousandths of an inch). Files of older
// versions are converted while they are read: a "2007.0" file may hold the
// page size in inches, a file before "8.0" holds the snap grid in
// ten-thousandths of an inch.

#include "design/DesignSettings.h"
#include "platform/XmlDoc.h"
#include "shell/QdDna.h"

#include <QString>

#include <cstdint>

// The version of the current design file form.
inline const QString CurrentDesignVersion = QStringLiteral("8.0");

class TXLDFHeader {
public:
    // A header with the defaults of InitializeDefaults for the given settings
    // (for those of TDesignSettings without them).
    TXLDFHeader();
    explicit TXLDFHeader(const TDesignSettings &settings);

    // Version "8.0"; the page size, title page, orientation, snap grid and
    // unit of the settings; section heights 0; unlocked.
    void InitializeDefaults(const TDesignSettings &settings);
    // A new design: version "8.0", the given page and grid, section heights 0;
    // Locked is left as it is.
    void Initialize(double PgHt, double PgWd, bool Report, TPrinterOrientation PageOrientation, int GridSize,
                    bool GridOn, bool Snap_On, bool uInch);

    // Reads the children of an LDFX_HEADER element in document order. A
    // missing child leaves its field as it was; a real that is no number takes
    // its default; an integer or Boolean that cannot be read raises
    // EConvertError. Returns true.
    bool LoadFromXml(XmlElement pnode);
    // Appends an LDFX_HEADER element with all fifteen children to pnode.
    bool SaveToXml(XmlElement pnode) const;

    // The file version is the current one ("8.0", any case).
    bool IsCurrentVersion() const;

    QString ID;
    double PageHeight = 0;
    double PageWidth = 0;
    double Header1Height = 0;
    double Header2Height = 0;
    double FooterHeight1 = 0;
    double FooterHeight2 = 0;
    TPrinterOrientation Orientation = poPortrait;
    uint32_t SnapGrid = 0;
    bool SnapGridOn = false;
    bool SnapOn = false;
    bool Inchs = true;
    bool ReportHeader = false;
    double ReportHeight = 0;
    bool Locked = false;
};
