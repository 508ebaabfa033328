/*
 * Writes a sample LAS file and a variant with irregularities, then opens import wizards on them,
 * each brought to a different page, and returns them as named screens. Every wizard works on a
 * data module of its own, which lives as long as its window. The sample must be written first,
 * since the wizards and the variant read it from disk. The last screen is a header band alone,
 * sized to fit a long comment.
 */
#include "exchange/ui/ExchangeScreens.h"

#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "exchange/ui/FLASImportQd.h"
#include "exchange/ui/HxWizardHeader.h"
#include "shell/ui/Font_Crud.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextStream>

#include <cmath>

namespace {

// A short well log of our own: header sections, six curves (two of them a
// survey), a few comment lines and 41 depth steps.
QString WriteSampleLas(const QString &folder)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("Harrow-2.las"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return {};
    // Declared after the file so that it is destroyed first: its buffered text is flushed while
    // the file is still open, and both are done before the caller reopens the path.
    QTextStream out(&file);
    out << "~Version information\n"
           " VERS.                 2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n"
           " WRAP.                 NO  : ONE LINE PER DEPTH STEP\n"
           "~Well information\n"
           " STRT.M             1200.0 : START DEPTH\n"
           " STOP.M             1220.0 : STOP DEPTH\n"
           " STEP.M                0.5 : STEP\n"
           " NULL.             -999.25 : NULL VALUE\n"
           " COMP.     HALVORIX DRILLING : COMPANY\n"
           " WELL.     HARROW-2          : WELL\n"
           " FLD .     NORTH MOOR        : FIELD\n"
           " LOC .     12-04-118-22W4    : LOCATION\n"
           " SRVC.     TALLIS LOGGING    : SERVICE COMPANY\n"
           " DATE.     14-MAR-2024       : LOG DATE\n"
           " UWI .     100120411822W400  : UNIQUE WELL ID\n"
           "~Parameter information\n"
           " BHT .DEGC           61.5 : BOTTOM HOLE TEMPERATURE\n"
           " MDEN.K/M3         2710.0 : LOGGING MATRIX DENSITY\n"
           "~Curve information\n"
           " DEPT.M                    : DEPTH\n"
           " GR  .GAPI     45 310 01 00 : GAMMA RAY\n"
           " ILD .OHMM     07 120 46 00 : DEEP INDUCTION\n"
           " RHOB.K/M3     45 350 01 00 : BULK DENSITY\n"
           " Azimuth.DEG               : HOLE AZIMUTH\n"
           " Inclination.DEG           : HOLE INCLINATION\n"
           "~Other\n"
           " Logged after reaming; GR scaled to the field standard.\n"
           "~A  DEPTH     GR       ILD      RHOB     AZIM     INCL\n";
    for (int step = 0; step <= 40; ++step) {
        const double depth = 1200.0 + step * 0.5;
        const double gr = 60 + 35 * std::sin(step / 4.0);
        // Step 17, at depth 1208.5, carries the NULL value declared in the header, so the
        // resistivity curve has one gap.
        const double ild = step == 17 ? -999.25 : 12 + 6 * std::cos(step / 6.0);
        const double rhob = 2450 + 90 * std::sin(step / 7.0);
        out << QString::asprintf("%9.2f %8.2f %8.2f %8.1f %8.1f %8.2f\n", depth, gr, ild, rhob, 120 + step * 0.4,
                                 2.5 + step * 0.05);
    }
    return path;
}

// The sample log as a later tool wrote it: a core section beside the log's
// and, in one row, two values run together.
QString WriteLasWithFindings(const QString &folder, const QString &sample)
{
    QFile in(sample);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("~Other\n"), QStringLiteral("~Core_Definition\n CORETOP.M : CORE TOP\n~Other\n"));
    // The pattern relies on the sample's "%9.2f" depth column, which puts two spaces before
    // 1205.00 (step 10). Adding 1 steps over the line break and turns a failed search (-1) into 0,
    // which the check below rejects; the text then gains only the core section.
    const qsizetype row = text.indexOf(QStringLiteral("\n  1205.00 ")) + 1;
    const qsizetype rowEnd = text.indexOf(u'\n', row);
    if (row > 0 && rowEnd > row) {
        // The resistivity of that row runs into the density.
        QStringList values = text.mid(row, rowEnd - row).split(u' ', Qt::SkipEmptyParts);
        if (values.size() > 3) {
            // At 1205.00 the values 11.43 and 2539.1 become "11.432539.1", leaving the row with
            // five values where the curve section declares six.
            values[2] += values[3];
            values.removeAt(3);
        }
        text.replace(row, rowEnd - row, values.join(QStringLiteral("  ")));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("Harrow-2 findings.las"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return {};
    out.write(text.toUtf8());
    return path;
}

// The data module the wizard imports into, kept by the wizard's window.
class ModuleHolder : public QObject {
public:
    // As a child of the wizard the holder is deleted by Qt's base class destructor, which runs
    // after the wizard's own. The module therefore outlives everything in the wizard that reaches
    // it through TheList.
    ModuleHolder(QObject *owner, std::unique_ptr<TQDDataModule> module) : QObject(owner), Module(std::move(module)) {}
    std::unique_ptr<TQDDataModule> Module;
};

std::unique_ptr<TLASQdImportDlg> Wizard(const QString &samples, const QString &lasFile, int page)
{
    auto wizard = std::make_unique<TLASQdImportDlg>();
    std::unique_ptr<TQDDataModule> module;
    // Without a readable sample file the wizard still gets an empty module, so TheList is never
    // null.
    if (!LoadDataFile(QDir(samples).filePath(QStringLiteral("Kestrel-1.ldat8")), module) || !module)
        module = std::make_unique<TQDDataModule>();
    wizard->TheList = module.get();
    // TheList was taken from the pointer before this move; the address stays the same, only the
    // owner changes.
    new ModuleHolder(wizard.get(), std::move(module));
    wizard->InputFile = lasFile;
    wizard->show();
    // The page value doubles as the number of presses from the opening page. Going through
    // btnNextClick, instead of selecting the tab, runs its code for each page passed, so the wp
    // values must keep matching the page order.
    for (int next = 0; next < page; ++next)
        wizard->btnNextClick();
    return wizard;
}

}  // namespace

TScreenList LasImportScreens(const QString &samples, const QString &work)
{
    TScreenList screens;
    const QString lasFile = WriteSampleLas(work);

    auto file = Wizard(samples, lasFile, TLASQdImportDlg::wpFile);
    file->SelectAllBtnClk(true);
    screens.emplace_back(QStringLiteral("las-import-file"), std::move(file));

    auto curves = Wizard(samples, lasFile, TLASQdImportDlg::wpCurves);
    curves->btnSelectAll2Click(true);
    curves->btnMinMaxClick();
    curves->grdCurve->setCurrentCell(1, 5);
    screens.emplace_back(QStringLiteral("las-import-curves"), std::move(curves));

    // What reading a file found, shown under the pages.
    auto findings = Wizard(samples, WriteLasWithFindings(work, lasFile), TLASQdImportDlg::wpCurves);
    findings->btnMinMaxClick();
    screens.emplace_back(QStringLiteral("las-import-findings"), std::move(findings));

    auto orientation = Wizard(samples, lasFile, TLASQdImportDlg::wpOrientation);
    orientation->cbOrientation->setChecked(true);
    screens.emplace_back(QStringLiteral("las-import-orientation"), std::move(orientation));

    // The options as the wizard offers them.
    auto options = Wizard(samples, lasFile, TLASQdImportDlg::wpOptions);
    screens.emplace_back(QStringLiteral("las-import-options"), std::move(options));

    auto header = std::make_unique<THxWizardHeader>();
    ApplyWizardLook(*header);
    // Sized to the dialogs' font, as each wizard sizes its heading.
    QDialog dialog;
    NormalizeFormFonts(&dialog);
    // Must follow ApplyWizardLook, which sets its own caption and comment fonts and would undo
    // these sizes.
    SizeWizardFonts(*header, dialog.font());
    header->SetCaptions({QStringLiteral("Orientation/Survey Information")});
    header->SetComments({QStringLiteral(
        "Select which two curves to use for orientation / borehole survey information (optional). The depth "
        "curve is never offered; the inclination convention decides how a vertical hole comes in.")});
    header->SetPageNo(0);
    // The height comes from wrapping the text at 560 pixels, so fonts, captions, comments and page
    // have to be set before it is asked for; a later change would leave the band at the old
    // height.
    header->resize(560, header->heightForWidth(560));
    screens.emplace_back(QStringLiteral("wizard-header-long-comment"), std::move(header));
    return screens;
}
