#include "projectdb/TransferOptions.h"

namespace {

TTransferOptionsFactory &Factory()
{
    static TTransferOptionsFactory factory;
    return factory;
}

}  // namespace

bool TPlainTransferOptions::Execute(TQDDataModule &, TDBBaseData &, const QStringList &Fields)
{
    OfferedFields = Fields;
    return Transfer;
}

bool TPlainTransferOptions::CheckIncludeField(TQDData, const QString &QdField, QString &HxField)
{
    HxField = QdField;
    return true;
}

void SetTransferOptionsFactory(TTransferOptionsFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<TTransferOptions> CreateTransferOptions()
{
    if (Factory())
        return Factory()();
    return std::make_unique<TPlainTransferOptions>();
}
