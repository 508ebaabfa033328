#include "editor/GroupChanges.h"

TItemInfo &TChanges::Add(const QString &name, TEditActn actn)
{
    push_back(std::make_unique<TItemInfo>(name, actn));
    return *back();
}

int TChanges::IndexOfName(const QString &) const { return -1; }
int TChanges::ItemIndexOfLbIndex(int) const { return -1; }
int TChanges::LbItemIndexOfName(const QString &) const { return -1; }

bool IsReservedColumnName(const QString &) { return false; }
