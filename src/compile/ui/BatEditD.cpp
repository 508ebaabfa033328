/*
 * Edits one batch entry in a modal dialog. ExecuteBatchEdit fills the controls with SetData, runs
 * the dialog and, only when it was accepted, copies the controls back with GetData; OkBtnClick
 * checks the input before it lets the dialog close. Choosing another data file recolours its name,
 * shows the names of the further outputs and loads the file's depths. Two members link these
 * steps: m_shownData names the data file whose depths are on show, and m_pdfViewerMissing holds
 * the reason why a PDF cannot be displayed, empty when it can.
 */
#include "compile/ui/BatEditD.h"

#include "compile/Btc8Batch.h"
#include "compile/OutputViewer.h"
#include "compile/ui/ExportControls.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "shell/ui/DialogEdits.h"
#include "platform/ui/DialogButtonRow.h"
#include "shell/HXStrings.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The resolutions offered from the start. SetData adds 1200 to the list, and the box is editable,
// so other values can be typed.
const QStringList kResolutions = {QStringLiteral("96"), QStringLiteral("120"), QStringLiteral("300"),
                                  QStringLiteral("600")};

// Builds a file field that starts in the project folder as it is when the dialog is made. The tool
// tip follows the text, so a path too long for the field can still be read in full.
TFileNameEdit *FileEdit(QWidget *parent, const QString &name, FileDialogMode mode, const QString &title,
                        const QString &filter, const QString &ext)
{
    auto *edit = new TFileNameEdit(name, mode, parent);
    edit->Title = title;
    edit->Filter = filter;
    edit->DefaultExt = ext;
    edit->InitialDir = DNA().ProjectFolder;
    QObject::connect(edit, &TFileNameEdit::textChanged, edit, [edit](const QString &text) { edit->setToolTip(text); });
    return edit;
}

QCheckBox *Check(QWidget *parent, const QString &name, const QString &caption, const QString &hint = QString())
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    return box;
}

// Text is selected only in a line edit, so that typing replaces the rejected value. Another
// widget, such as a check box, just gets the focus.
void FocusAndSelect(QWidget *widget)
{
    widget->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->selectAll();
}

}  // namespace

TBatEditFrm::TBatEditFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BatEditFrm"));
    setWindowTitle(QStringLiteral("Batch Editor"));
    // CustomizeWindowHint turns off the default title bar controls, and only the title is asked
    // for again.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    DataEd = FileEdit(this, QStringLiteral("DataEd"), FileDialogMode::Open, QStringLiteral("Select"),
                      QStringLiteral("Data Files (*.ldat8)|*.ldat8"), QStringLiteral("ldat8"));
    LdfxEd = FileEdit(this, QStringLiteral("LdfxEd"), FileDialogMode::Open, QStringLiteral("Select"), kDesignFileFilter,
                      QStringLiteral("LDFX8"));
    LdfxEd->MustExist = true;
    LptEd = FileEdit(this, QStringLiteral("LptEd"), FileDialogMode::Save, QStringLiteral("Save"),
                     QStringLiteral("Logs (*.Qdt8)|*.Qdt8|All Files|*.*"), QStringLiteral("QDT8"));
    PdfEd = FileEdit(this, QStringLiteral("PdfEd"), FileDialogMode::Save, QStringLiteral("Save PDF"),
                     QStringLiteral("PDF (*.pdf)|*.pdf"), QStringLiteral("pdf"));
    // Only the two input files are coloured by whether they exist; the log and PDF names are
    // outputs and may well name files still to be written.
    for (TFileNameEdit *edit : {DataEd, LdfxEd})
        connect(edit, &TFileNameEdit::textChanged, this, [edit] { ShowFileState(edit); });

    TopDepthRE = new TFloatEdit(QStringLiteral("TopDepthRE"), 9, this);
    BottomDepthRe = new TFloatEdit(QStringLiteral("BottomDepthRe"), 9, this);
    ScaleRE = new TFloatEdit(QStringLiteral("ScaleRE"), 9, this);
    ScaleRE->setToolTip(QStringLiteral("Depth units per output units"));

    auto *files = new QFormLayout;
    files->addRow(QStringLiteral("Data File"), DataEd);
    files->addRow(QStringLiteral("Log Design File"), LdfxEd);
    auto *numbers = new QHBoxLayout;
    auto *numberForm = new QFormLayout;
    numberForm->addRow(QStringLiteral("Top Depth"), TopDepthRE);
    numberForm->addRow(QStringLiteral("Bottom Depth"), BottomDepthRe);
    numberForm->addRow(QStringLiteral("Scale"), ScaleRE);
    numbers->addLayout(numberForm);
    auto *boxes = new QVBoxLayout;
    ContinuousCb = Check(this, QStringLiteral("ContinuousCb"), QStringLiteral("&Continuous"));
    ReportCb = Check(this, QStringLiteral("ReportCb"), QStringLiteral("&Title Page"));
    boxes->addWidget(ContinuousCb);
    boxes->addWidget(ReportCb);
    boxes->addStretch(1);
    numbers->addLayout(boxes);

    auto *pages = new QHBoxLayout;
    // The combo boxes are passed as references to the member pointers, so each call both creates
    // the two boxes of a group and stores them in the dialog.
    auto group = [&](const QString &caption, QComboBox *&header, const QString &headerName, QComboBox *&footer,
                     const QString &footerName) {
        auto *box = new QGroupBox(caption, this);
        auto *layout = new QVBoxLayout(box);
        header = ChoiceCombo(box, headerName, HeaderChoices());
        footer = ChoiceCombo(box, footerName, FooterChoices());
        layout->addWidget(header);
        layout->addWidget(footer);
        pages->addWidget(box);
    };
    group(QStringLiteral("First Page"), HdrP1Cmb, QStringLiteral("HdrP1Cmb"), FtrP1Cmb, QStringLiteral("FtrP1Cmb"));
    group(QStringLiteral("Middle Pages"), HdrP2Cmb, QStringLiteral("HdrP2Cmb"), FtrP2Cmb, QStringLiteral("FtrP2Cmb"));
    group(QStringLiteral("Last Page"), HdrLastCmb, QStringLiteral("HdrLastCmb"), FtrLastCMb,
          QStringLiteral("FtrLastCMb"));

    auto *outputs = new QGroupBox(QStringLiteral("Output"), this);
    auto *grid = new QGridLayout(outputs);
    OutputCb = Check(outputs, QStringLiteral("OutputCb"), QStringLiteral("Save as Log file (QDT8)"),
                     QStringLiteral("Save compiled file as a Log file ( qdt8) for later viewing."));
    PrintCb = Check(outputs, QStringLiteral("PrintCb"), QStringLiteral("Print"),
                    QStringLiteral("Print the compiled log to the default printer."));
    PdfCb = Check(outputs, QStringLiteral("PdfCb"), QStringLiteral("Export PDF"),
                  QStringLiteral("Export the log to Adobe PDF"));
    PdfDpiCmb = ChoiceCombo(outputs, QStringLiteral("PdfDpiCmb"), kResolutions);
    PdfDpiCmb->setEditable(true);
    PdfDpiCmb->setCurrentIndex(kResolutions.indexOf(QStringLiteral("300")));
    PdfDisplayCb = Check(outputs, QStringLiteral("PdfDisplayCb"), QStringLiteral("Display"),
                         QStringLiteral("Display the Pdf in the defalt viewer"));
    LptEd->setParent(outputs);
    PdfEd->setParent(outputs);
    grid->addWidget(PrintCb, 0, 0);
    grid->addWidget(OutputCb, 1, 0);
    grid->addWidget(LptEd, 1, 1, 1, 3);
    grid->addWidget(PdfCb, 2, 0);
    grid->addWidget(PdfEd, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Output Resolution (DPI):"), outputs), 3, 1);
    grid->addWidget(PdfDpiCmb, 3, 2);
    grid->addWidget(PdfDisplayCb, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Also written beside the data file (an existing file is replaced):"),
                               outputs),
                    4, 0, 1, 4);
    // Slot i of FurtherCb and FurtherName belongs to entry i of FurtherOutputs().
    // ShowFurtherNames, SetData and GetData rely on this pairing, and OkBtnClick on every slot
    // holding a box.
    for (size_t i = 0; i < FurtherOutputs().size(); ++i) {
        const TFurtherOutput &further = FurtherOutputs()[i];
        const QString caption = QString::fromLatin1(further.Caption);
        FurtherCb[i] = Check(outputs, QStringLiteral("%1Cb").arg(QLatin1String(BatchActionElement(further.Action))),
                             caption, QStringLiteral("Write the log as a %1 beside the data file").arg(caption));
        FurtherName[i] = new QLabel(outputs);
        FurtherName[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Rows 0 to 3 hold the main outputs and row 4 the heading above, so the further outputs
        // start at row 5.
        grid->addWidget(FurtherCb[i], 5 + int(i), 0);
        grid->addWidget(FurtherName[i], 5 + int(i), 1, 1, 3);
    }
    connect(DataEd, &TFileNameEdit::textChanged, this, &TBatEditFrm::ShowFurtherNames);
    // This runs on every change of the text, also while a path is being typed; TakeDataDepths
    // returns at once until the text names an existing file.
    connect(DataEd, &TFileNameEdit::textChanged, this, &TBatEditFrm::TakeDataDepths);
    grid->setColumnStretch(1, 1);
    connect(OutputCb, &QCheckBox::toggled, this, &TBatEditFrm::OutputChanged);
    connect(PdfCb, &QCheckBox::toggled, this, &TBatEditFrm::OutputChanged);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HelpBtn"));
    QDialogButtonBox *buttons = NewDialogButtonRow(this, {{ok, QDialogButtonBox::AcceptRole},
                                                          {cancel, QDialogButtonBox::RejectRole},
                                                          {help, QDialogButtonBox::HelpRole}});
    // OK leads to the checks and not straight to accept(), so the dialog stays open while an input
    // is refused.
    connect(ok, &QPushButton::clicked, this, &TBatEditFrm::OkBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("compile_batch")); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addLayout(numbers);
    layout->addLayout(pages);
    layout->addWidget(outputs);
    layout->addWidget(buttons);
    // The boxes signal only when their state changes, so the fields that depend on them are set
    // once here for the initial state.
    OutputChanged();
}

// Dark blue marks an existing file and red anything else, which includes an empty name and the
// name of a folder.
void TBatEditFrm::ShowFileState(TFileNameEdit *edit)
{
    QPalette palette = edit->lineEdit()->palette();
    palette.setColor(QPalette::Text, QFileInfo(edit->text()).isFile() ? QColor(0, 0, 128) : QColor(255, 0, 0));
    edit->lineEdit()->setPalette(palette);
}

// The label shows just the file name to save room, and its tool tip the whole path. The names are
// derived from the data file's name alone, whether or not their boxes are ticked.
void TBatEditFrm::ShowFurtherNames()
{
    for (size_t i = 0; i < FurtherOutputs().size(); ++i) {
        const QString name = TBtc8Rec::FurtherOutputName(DataEd->text(), FurtherOutputs()[i].Action);
        FurtherName[i]->setText(QFileInfo(name).fileName());
        FurtherName[i]->setToolTip(name);
    }
}

void TBatEditFrm::TakeDataDepths()
{
    const QString name = DataEd->text();
    // Depths are taken once for each newly chosen file. If the name is altered to one that does
    // not exist and then typed back, it equals m_shownData again, and depths entered by hand in
    // the meantime are kept.
    if (name == m_shownData || !QFileInfo(name).isFile())
        return;
    // A file that cannot be read is told by the loader; the depths stay.
    std::unique_ptr<TQDDataModule> data;
    if (!LoadDataFile(name, data) || !data)
        return;
    data->UpdateMinMaxDepth();
    // A scratch entry works out the depths from the loaded data, so the dialog needs no rule of
    // its own for them and the entry being edited is not touched before OK.
    TBtc8Rec depths(name);
    depths.TakeDepthsOf(*data);
    TopDepthRE->SetValue(depths.StartDepth);
    BottomDepthRe->SetValue(depths.TotalDepth);
    // Noted only after a successful load. A file that could not be read is therefore tried again
    // the next time its name is entered.
    m_shownData = name;
}

// Enables the fields that belong to a ticked output. Disabling a field does not clear it, so a
// path survives unticking and GetData still stores it. The display box needs both a PDF output and
// a program to show it.
void TBatEditFrm::OutputChanged()
{
    LptEd->setEnabled(OutputCb->isChecked());
    const bool pdf = PdfCb->isChecked();
    PdfEd->setEnabled(pdf);
    PdfDpiCmb->setEnabled(pdf);
    PdfDisplayCb->setEnabled(pdf && m_pdfViewerMissing.isEmpty());
}

void TBatEditFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    DataEd->setFocus();
}

void TBatEditFrm::SetData(const TBtc8Rec &Btc8)
{
    // The entry's own depths stay until another data file is chosen.
    m_shownData = Btc8.DataName;
    // Setting the text signals a change, which calls TakeDataDepths. As m_shownData already holds
    // this name, it returns at once; set afterwards, the data file would be loaded here only for
    // its depths to be replaced by the entry's own below.
    DataEd->setText(Btc8.DataName);
    // Called directly because setting a text equal to the present one, such as an empty name in a
    // new dialog, need not signal a change, and the colour would then not be set.
    ShowFileState(DataEd);
    TopDepthRE->SetValue(Btc8.StartDepth);
    BottomDepthRe->SetValue(Btc8.TotalDepth);
    LdfxEd->setText(Btc8.DesignName);
    ShowFileState(LdfxEd);
    ScaleRE->SetValue(Btc8.Scale);
    ContinuousCb->setChecked(Btc8.PageStyle == psContinuous);
    ReportCb->setChecked(Btc8.Report);
    ShowPageFrame(FrameBoxes(), Btc8);
    PrintCb->setChecked(Btc8.Actions.Contains(baPrint));
    // Ticked when the entry saves its log, as the batch list shows it.
    OutputCb->setChecked(Btc8.Actions.Contains(baSave));
    LptEd->setText(Btc8.LogName);
    PdfEd->setText(Btc8.PdfName);
    // Added before the look-up below, so that an entry with 1200 finds it in the list. The check
    // keeps a second call of SetData from adding it twice.
    if (PdfDpiCmb->findText(QStringLiteral("1200")) < 0)
        PdfDpiCmb->addItem(QStringLiteral("1200"));
    // A resolution of the entry's own is shown as it is, so that editing
    // something else never changes it.
    const int dpiIndex = PdfDpiCmb->findText(QString::number(Btc8.DpiOut));
    // 300 is found in the list and selected there; 450 is not, so findText answers -1 and the
    // number is put into the edit field without joining the list.
    if (dpiIndex >= 0)
        PdfDpiCmb->setCurrentIndex(dpiIndex);
    else
        PdfDpiCmb->setEditText(QString::number(Btc8.DpiOut));
    PdfCb->setChecked(Btc8.Actions.Contains(baPdf));
    // Ticked only where a program can show the PDF; else off, saying why.
    m_pdfViewerMissing = MissingViewer(QStringLiteral("x.pdf"));
    SetDisplayOption(*PdfDisplayCb, Btc8.PdfDisplay, m_pdfViewerMissing);
    for (size_t i = 0; i < FurtherOutputs().size(); ++i)
        FurtherCb[i]->setChecked(Btc8.Actions.Contains(FurtherOutputs()[i].Action));
    ShowFurtherNames();
    // Needed even if no box changed its state: m_pdfViewerMissing was set above without a signal,
    // and the display box depends on it.
    OutputChanged();
}

// Writes only what the dialog shows; other fields of the entry keep their values, so the caller
// should pass the same entry that SetData was given. The values are taken as they stand, since
// OkBtnClick has checked them before.
void TBatEditFrm::GetData(TBtc8Rec &Btc8) const
{
    Btc8.DataName = DataEd->text();
    Btc8.StartDepth = TopDepthRE->Value();
    Btc8.TotalDepth = BottomDepthRe->Value();
    Btc8.DesignName = LdfxEd->text();
    Btc8.Scale = ScaleRE->Value();
    Btc8.PageStyle = ContinuousCb->isChecked() ? psContinuous : psPaged;
    Btc8.Report = ReportCb->isChecked();
    // The cast makes the assignment replace just the page frame part of the entry, its headers and
    // footers, and leave the rest alone.
    static_cast<TPageFrameSettings &>(Btc8) = ReadPageFrame(FrameBoxes());
    // Every action has its box here.
    std::vector<std::pair<TBatchAction, const QCheckBox *>> boxes{{baPrint, PrintCb},
                                                                  {baSave, OutputCb},
                                                                  {baPdf, PdfCb}};
    for (size_t i = 0; i < FurtherOutputs().size(); ++i)
        boxes.emplace_back(FurtherOutputs()[i].Action, FurtherCb[i]);
    // Each action is included or excluded on its own, so unticking a box also removes an action
    // that the entry had before.
    for (const auto &[action, box] : boxes) {
        if (box->isChecked())
            Btc8.Actions.Include(action);
        else
            Btc8.Actions.Exclude(action);
    }
    Btc8.LogName = LptEd->text();
    Btc8.PdfName = PdfEd->text();
    // The box is editable and may hold text that is no number; 300 is passed as the value to fall
    // back on.
    Btc8.DpiOut = StrToIntSafe(PdfDpiCmb->currentText(), 300);
    // The resolution also becomes the program's PDF setting. ExecuteBatchEdit reads the controls
    // only after OK, so a cancelled edit does not change it.
    DNA().PdfDpi = Btc8.DpiOut;
    // Without a choice to make, the entry keeps its own for a desktop that can show it.
    if (m_pdfViewerMissing.isEmpty())
        Btc8.PdfDisplay = PdfDisplayCb->isChecked();
}

// Checks one condition after another and stops at the first that fails, with a warning and the
// focus on the control to correct. Only when all of them hold does the dialog close as accepted.
void TBatEditFrm::OkBtnClick()
{
    auto fail = [](const QString &text, QWidget *focus) {
        ZardozWarning(text);
        FocusAndSelect(focus);
    };
    if (ScaleRE->Value() <= 0)
        return fail(QStringLiteral("The scale must be greater than 0."), ScaleRE);
    if (!QFileInfo(DataEd->text()).isFile())
        return fail(QStringLiteral("The data file [") + DataEd->text() + QStringLiteral("] does not exist."),
                    DataEd->lineEdit());
    if (!QFileInfo(LdfxEd->text()).isFile())
        return fail(QStringLiteral("The format file [") + LdfxEd->text() + QStringLiteral("] does not exist."),
                    LdfxEd->lineEdit());
    // Equal depths are refused too: 500 to 500 would leave no interval to draw.
    if (TopDepthRE->Value() >= BottomDepthRe->Value())
        return fail(QStringLiteral("The end depth must be greater than the start depth."), TopDepthRE);
    // Any one of the further outputs is enough for the entry to count as having an output, even
    // with print, log and PDF all unticked.
    const bool further =
        std::any_of(FurtherCb.begin(), FurtherCb.end(), [](const QCheckBox *box) { return box->isChecked(); });
    if (!PrintCb->isChecked() && !OutputCb->isChecked() && !PdfCb->isChecked() && !further)
        return fail(QStringLiteral("No output has been selected. Nothing will be printed or saved."), PrintCb);
    accept();
}

// Answers true when the entry was changed in place. On cancel it returns before GetData, so the
// entry stays as it was. Without a parent the dialog belongs to the active window.
bool ExecuteBatchEdit(TBtc8Rec &Btc8, QWidget *parent)
{
    TBatEditFrm dialog(parent ? parent : QApplication::activeWindow());
    dialog.SetData(Btc8);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetData(Btc8);
    return true;
}
