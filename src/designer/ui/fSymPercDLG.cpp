/*
 * Serves percent columns and symbol columns with one dialog and registers the dialogs of these and
 * five further column kinds. The table SymPercKinds supplies what differs between the two: KindOf
 * looks up the row by the item's ldID, and caption, help topic and offered names come from it. An
 * item without a row still gets a dialog for its name and edges, but its frame is neither read nor
 * written.
 */
#include "designer/ui/fSymPercDLG.h"

#include "design/ldFillColumns.h"
#include "design/ldPatternSymbolColumns.h"
#include "design/ldBodyText.h"
#include "design/ldStructureColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/IntTextFrm.h"
#include "designer/ui/ItemDialogs.h"
#include "designer/ui/TxtColDlg.h"
#include "designer/ui/VertTextColFrm.h"
#include "designer/ui/fAquiferOptions.h"
#include "designer/ui/fWellColDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace {

// What the dialog shows for each column kind it edits.
struct TSymPercKind {
    DesignType kind;
    const char *caption;
    const char *help;
    // Passed to GetDataNames to obtain the names offered in the combo.
    TQDData table;
};

// A kind added here also needs a branch in BorderOf, which takes whatever is not a
// TldPatternPercent for a TldSymbolColumn, and a registration at the end of the file.
constexpr TSymPercKind SymPercKinds[] = {
    {ldPatPerc, "Percent Column Setup", "log_designer_body_percent", qdPercentage},
    {ldSymCol, "Symbol Column Setup", "log_designer_body_symbol", qdSymbol},
};

const TSymPercKind *KindOf(const TldBase &item)
{
    for (const TSymPercKind &k : SymPercKinds)
        if (k.kind == item.ldID)
            return &k;
    // Null means the kind has no row, and callers have to test for it before using the result.
    return nullptr;
}

// Returns a reference so that one function serves both reading and writing the frame flag. Call it
// only after KindOf has found a row, because the second cast is unchecked.
bool &BorderOf(TldBody &item)
{
    if (auto *percent = dynamic_cast<TldPatternPercent *>(&item))
        return percent->Border;
    return static_cast<TldSymbolColumn &>(item).Border;
}

}  // namespace

TSymPercSetupDlg::TSymPercSetupDlg(TldBody &item, QWidget *parent)
    : TPropertyDialog(item, KindOf(item) ? QString::fromLatin1(KindOf(item)->caption) : QStringLiteral("Column Setup"),
                      KindOf(item) ? QString::fromLatin1(KindOf(item)->help) : QString(), parent)
{
    setObjectName(QStringLiteral("SymPercSetupDlg"));
    auto *form = new QFormLayout;
    EntNameEd = MakeNameCombo(this, QStringLiteral("EntNameEd"));
    form->addRow(QStringLiteral("&Name"), EntNameEd);
    Body()->addLayout(form);
    Position = new TPositionEdits(item, TPositionEdits::LeftRight, this);
    Body()->addWidget(Position);
    FrameCb = new QCheckBox(QStringLiteral("&Frame Column"), this);
    FrameCb->setObjectName(QStringLiteral("FrameCb"));
    Body()->addWidget(FrameCb);
    Body()->addStretch(1);
    // Comes last because LoadItem needs all three controls. Called from a constructor, it runs
    // this class's version even if a derived class overrides it.
    LoadItem();
}

void TSymPercSetupDlg::LoadItem()
{
    auto &item = static_cast<TldBody &>(Item());
    Position->Load();
    const TSymPercKind *kind = KindOf(item);
    // Emptied first so that a repeated load does not keep names from the previous one.
    EntNameEd->clear();
    if (kind) {
        FrameCb->setChecked(BorderOf(item));
        AddMissingStrings(GetDataNames(kind->table), EntNameEd);
    }
    // Stands outside the kind test, so an item without a row still shows its name, and after the
    // filling, which can change the current text.
    EntNameEd->setCurrentText(item.EntName);
}

bool TSymPercSetupDlg::Validate()
{
    // A name of blanks would be stored empty and find no table.
    if (EntNameEd->currentText().trimmed().isEmpty())
        return Refuse(EntNameEd, QStringLiteral("The Entity Name can't be blank."));
    if (Position->LeftIe->value() < 0)
        return Refuse(Position->LeftIe, QStringLiteral("The left edge must be greater than 0."));
    if (!Position->LeftBeforeRight())
        return Refuse(Position->LeftIe,
                      QStringLiteral("The left edge value cannot be greater than the right edge value."));
    return true;
}

void TSymPercSetupDlg::SaveItem()
{
    auto &item = static_cast<TldBody &>(Item());
    Position->Save();
    item.EntName = EntNameEd->currentText().trimmed();
    // The same test as in LoadItem: without a row the check box never received the item's frame
    // flag, so writing it back would overwrite the flag with a meaningless state.
    if (KindOf(item))
        BorderOf(item) = FrameCb->isChecked();
}

bool ShowSymPercSetupDlg(TldBody &item)
{
    TSymPercSetupDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}

void RegisterSymbolWellTextDialogs()
{
    // Both kinds share one factory, since the dialog finds its own row from the item.
    for (DesignType kind : {ldSymCol, ldPatPerc})
        RegisterDesignDialog(kind, [](TldBase &item) {
            return std::make_unique<TSymPercSetupDlg>(static_cast<TldBody &>(item));
        });
    // The casts in these factories are unchecked, so the kind registered must be the one reported
    // by items of the class named in the cast.
    RegisterDesignDialog(ldWellCol, [](TldBase &item) {
        return std::make_unique<TWellConstrDlg>(static_cast<TldWellColumn &>(item));
    });
    RegisterDesignDialog(ldAquifer, [](TldBase &item) {
        return std::make_unique<TAquiferOptionsFrm>(static_cast<TldAquifer &>(item));
    });
    RegisterDesignDialog(ldTextCol, [](TldBase &item) {
        return std::make_unique<TTxtColDlg>(static_cast<TldTextColumn &>(item));
    });
    RegisterDesignDialog(ldVertText, [](TldBase &item) {
        return std::make_unique<TVertTextColFrm>(static_cast<TldVerticalText &>(item));
    });
    RegisterDesignDialog(ldIntervalText, [](TldBase &item) {
        return std::make_unique<TIntTextFrm>(static_cast<TldIntervalText &>(item));
    });
}
