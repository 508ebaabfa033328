#include "projectdb/GantreliaOptions.h"

#include "projectdb/HxOptsVisitor.h"

const QString TTransferDialogTexts::Title = QStringLiteral("Transfer to Gantrelia");
const QString TTransferDialogTexts::Instruction;
const QString TTransferDialogTexts::Content;
const QString TTransferDialogTexts::Expanded;
const QString TTransferDialogTexts::Verification = QStringLiteral("Do not show this dialog next time.");

const std::array<const char *, 6> TrackGridElementNames = {"OptionalFields", "IData", "IText", "PData", "PText", "TData"};
const std::array<const char *, 6> TrackTypeCaptions = {"Unknown",    "Interval Data", "Interval Text",
                                                       "Point Data", "Point Text",    "Time Interval Data"};

QString TOptsChoice::Text() const { return ItemIndex >= 0 && ItemIndex < Items.size() ? Items[ItemIndex] : QString(); }

void TOptsChoice::SetText(const QString &text)
{
    ItemIndex = -1;
    for (int i = 0; i < Items.size(); ++i)
        if (Items[i].compare(text, Qt::CaseInsensitive) == 0) {
            ItemIndex = i;
            return;
        }
}

TGantreliaOptions::TGantreliaOptions() = default;

bool TGantreliaOptions::Execute(TQDDataModule &TheList, TDBBaseData &aDB, const QStringList &)
{
    MstrList = &TheList;
    DB = &aDB;
    return true;
}
void TGantreliaOptions::ConvertQdDataList() {}
void TGantreliaOptions::ClearUnusedLocFields() {}
bool TGantreliaOptions::AddFieldsToDB(const QString &, QStringList &) { return false; }
bool TGantreliaOptions::CheckIncludeField(TQDData, const QString &QdField, QString &HxField)
{
    HxField = QdField;
    return true;
}
void TGantreliaOptions::PrepareOptions() { FirstTime = false; }
void TGantreliaOptions::FillEditTextGrid() {}
void TGantreliaOptions::ReadOptionsFromData() {}
bool TGantreliaOptions::LoadOptions(const QString &) { return false; }
void TGantreliaOptions::SaveOptions(const QString &) const {}
void TGantreliaOptions::LoadTemplateIfExists() {}
void TGantreliaOptions::UseTemplateChanged(bool) {}
void TGantreliaOptions::LithChanged() {}
void TGantreliaOptions::StratChanged() {}
QStringList TGantreliaOptions::SummaryLines() const { return {}; }
bool TGantreliaOptions::AddLocationField(TFieldSelectorModel &, QString &, QString &) { return false; }
bool TGantreliaOptions::AddNewTrack(TFieldSelectorModel &, QString &, QString &) { return false; }
TGetFieldEvent TGantreliaOptions::AddFieldHandler(const TFieldSelectorModel &) { return {}; }
void TGantreliaOptions::ApplyVisitor(IOptsVisitor &) {}
std::vector<TOptsControl> TGantreliaOptions::CtrlList() { return {}; }
TFieldSelectorModel *TGantreliaOptions::GridForKind(TQDData) { return nullptr; }
bool TGantreliaOptions::TopBelowBase() const { return false; }
double TGantreliaOptions::DepthFactor() const { return 1; }
void TGantreliaOptions::ReadSettings(const TUSIniFile &) {}
void TGantreliaOptions::WriteSettings(TUSIniFile &) const {}

QString DipChangeText(int, int) { return {}; }
