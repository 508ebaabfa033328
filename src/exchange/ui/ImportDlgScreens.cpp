/*
 * Writes one small log table as CSV, dBASE and Excel files into a work folder, opens a table
 * import wizard on each and returns the wizards under screen names. The three writers share the
 * same titles and rows, so the column order must stay the same in both arrays. Each wizard owns a
 * data editor loaded from the sample file. A fourth wizard reuses the CSV file and is driven on to
 * the pairing page.
 */
#include "exchange/ui/ExchangeScreens.h"

#include "shell/ui/DialogEdits.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/DataEditor.h"
#include "exchange/ui/FImportDlg.h"
#include "platform/XlsxWorkbook.h"

#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Opened without the Text flag, so the bytes reach the disk unchanged on every platform: the CSV
// keeps its CR LF pairs and the dBASE table its offsets.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A small gamma and resistivity table of our own, as each kind of file holds it.
const char *const kTitles[] = {"DEPTH", "GR", "ILD", "RHOB"};
const double kRows[][4] = {{1200.0, 45.2, 12.5, 2.41},
                           {1200.5, 52.8, 10.1, 2.44},
                           {1201.0, 88.3, 4.7, 2.52},
                           {1201.5, 96.1, 3.9, 2.55},
                           {1202.0, 61.4, 8.8, 2.47}};

QString WriteCsv(const QString &folder)
{
    QByteArray text = "DEPTH,GR,ILD,RHOB\r\n";
    for (const auto &row : kRows)
        text += QByteArray::number(row[0]) + ',' + QByteArray::number(row[1]) + ',' + QByteArray::number(row[2]) + ',' +
                QByteArray::number(row[3]) + "\r\n";
    const QString path = QDir(folder).filePath(QStringLiteral("Kestrel-1 logs.csv"));
    WriteFile(path, text);
    return path;
}

// A dBASE III table: four numeric fields of 8 characters with 2 decimals.
QString WriteDbf(const QString &folder)
{
    constexpr int fields = 4;
    constexpr int width = 8;
    // Four fields make a header of 32 + 128 + 1 = 161 bytes, the last for the closing carriage
    // return, and a record of 1 + 32 = 33 bytes, the first for the deletion flag.
    const int headerSize = 32 + 32 * fields + 1;
    const int recordSize = 1 + fields * width;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint8(0x03) << quint8(124) << quint8(6) << quint8(1) << quint32(std::size(kRows)) << quint16(headerSize)
        << quint16(recordSize);
    // The stream has written 12 bytes, so 20 zeros complete the 32 byte block. From here on bytes
    // is appended to directly; the stream still stands at offset 12 and would overwrite the header
    // if used again.
    bytes.append(20, '\0');
    for (const char *title : kTitles) {
        QByteArray descriptor(32, '\0');
        descriptor.replace(0, int(qstrlen(title)), title);
        descriptor[11] = 'N';
        descriptor[16] = char(width);
        descriptor[17] = 2;
        bytes += descriptor;
    }
    bytes += '\r';
    for (const auto &row : kRows) {
        bytes += ' ';
        // 1200.0 becomes "1200.00" with one space before it. Padding does not cut, so a value
        // needing more than 8 characters would shift the fields after it.
        for (double value : row)
            bytes += QByteArray::number(value, 'f', 2).rightJustified(width, ' ');
    }
    bytes += '\x1a';
    const QString path = QDir(folder).filePath(QStringLiteral("KESTREL1.DBF"));
    WriteFile(path, bytes);
    return path;
}

QString WriteWorkbook(const QString &folder)
{
    TXlWorkbook book;
    TXlWorksheet &logs = book.AddSheet(QStringLiteral("Logs"));
    for (int c = 0; c < 4; ++c)
        logs.SetCell(1, c + 1, TXlValue::FromText(QString::fromLatin1(kTitles[c])));
    // Cells count from 1 and row 1 holds the titles, so the five data rows fill rows 2 to 6.
    for (int r = 0; r < int(std::size(kRows)); ++r)
        for (int c = 0; c < 4; ++c)
            logs.SetCell(r + 2, c + 1, TXlValue::FromNumber(kRows[r][c]));
    book.AddSheet(QStringLiteral("Notes")).SetCell(1, 1, TXlValue::FromText(QStringLiteral("Remarks")));
    const QString path = QDir(folder).filePath(QStringLiteral("Kestrel-1 logs.xlsx"));
    QString error;
    book.SaveAs(path, error);
    return path;
}

// The wizard on a data editor of the sample; the editor is a window of its own
// that goes with the wizard.
std::unique_ptr<TdlgImport> Wizard(const QString &samples, const QString &kind, const QString &file)
{
    auto wizard = std::make_unique<TdlgImport>();
    auto *editor = new TDataEditorFrm;
    editor->setParent(wizard.get(), Qt::Window);
    editor->OpenDataFile(QDir(samples).filePath(QStringLiteral("Kestrel-1.ldat8")), false);
    // The logs' point data page receives the rows.
    for (int i = 0; TBaseGrid *grid = editor->GridPage(i); ++i)
        if (grid->Grid().Tag == qdPoint) {
            editor->PageControl()->setCurrentWidget(grid);
            break;
        }
    wizard->SetEditor(*editor);
    wizard->SetReader(kind);
    wizard->edtFilename()->setText(file);
    return wizard;
}

}  // namespace

TScreenList TableImportScreens(const QString &samples, const QString &work)
{
    QDir().mkpath(work);
    TScreenList screens;
    const QString csv = WriteCsv(work);
    screens.emplace_back(QStringLiteral("table-import-text"), Wizard(samples, QStringLiteral("text"), csv));
    screens.emplace_back(QStringLiteral("table-import-dbase"), Wizard(samples, QStringLiteral("dbf"), WriteDbf(work)));
    screens.emplace_back(QStringLiteral("table-import-excel"),
                         Wizard(samples, QStringLiteral("excel"), WriteWorkbook(work)));

    // The pairing page with the first column paired and the chooser open on the second.
    std::unique_ptr<TdlgImport> fields = Wizard(samples, QStringLiteral("text"), csv);
    fields->show();
    fields->btnNext()->click();
    if (fields->grdCurve()->rowCount() > 1) {
        fields->grdCurve()->setCurrentCell(0, 1);
        const int depth = fields->cbxCurFields()->findText(QStringLiteral("Depth"), Qt::MatchFixedString);
        // findText ignores case here and gives -1 when nothing matches; entry 0 is passed over as
        // well. Setting the index in code closes no popup, so the close-up handler is called by
        // hand.
        if (depth > 0) {
            fields->cbxCurFields()->setCurrentIndex(depth);
            fields->cbxCurFieldsCloseUp();
        }
        fields->grdCurve()->setCurrentCell(1, 1);
    }
    screens.emplace_back(QStringLiteral("table-import-fields"), std::move(fields));
    return screens;
}
