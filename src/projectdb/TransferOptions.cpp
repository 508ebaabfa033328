#include "projectdb/TransferOptions.h"

#include "data/DataLists.h"
#include "data/QDDataModule.h"

namespace {

TTransferOptionsFactory &Factory()
{
    static TTransferOptionsFactory factory;
    return factory;
}

}  // namespace

bool TPlainTransferOptions::Execute(TQDDataModule &TheList, TDBBaseData &, const QStringList &Fields)
{
    m_module = &TheList;
    OfferedFields = Fields;
    return Transfer;
}

void TPlainTransferOptions::ConvertQdDataList()
{
    if (!m_module)
        return;
    // A lithology sheet goes to the table its group names; one without a
    // group goes to "Lithology", the options' default.
    for (TBaseDataList *list : m_module->FindDataLists(TQDDataSet{qdLithology}))
        if (list->GroupName.trimmed().isEmpty())
            list->GroupName = QStringLiteral("Lithology");
}

bool TPlainTransferOptions::CheckIncludeField(TQDData, const QString &QdField, QString &HxField)
{
    HxField = QdField;
    return true;
}

void SetTransferOptionsFactory(TTransferOptionsFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<TTransferOptions> CreateTransferOptions()
{
    if (Factory())
        return Factory()();
    // Without the options window, the edit-text entries go into the
    // comments, so none is lost for want of a Location column.
    auto options = std::make_unique<TPlainTransferOptions>();
    options->FieldMap = ofmComment;
    return options;
}
