#include "projectdb/FieldSelectorModel.h"

TFieldSelectorModel::TFieldSelectorModel(TDataTrackType trackType) : TrackType(trackType) {}

void TFieldSelectorModel::SetRowCount(int count) { Rows.resize(size_t(std::max(count - 1, 0))); }

bool TFieldSelectorModel::SetRow(const QString &, int, bool, const TGetFieldEvent &) { return false; }

void TFieldSelectorModel::ToggleInclude(int) {}

bool TFieldSelectorModel::CheckIncludeField(const QString &QdField, QString &HxField) const
{
    HxField = QdField;
    return true;
}

bool TFieldSelectorModel::CheckIncludeField(const QString &) const { return true; }

void TFieldSelectorModel::ClearGrd() { Rows.assign(1, TSelectorRow{}); }

int TFieldSelectorModel::FindQdField(const QString &) const { return -1; }
