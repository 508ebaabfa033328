#include "projectdb/HxOptsVisitor.h"

TQDDataSet TAbstractOptsVisitor::TrackDataKinds(TDataTrackType) { return {}; }
void TAbstractOptsVisitor::LoadComboItems(TOptsChoice &, const QStringList &, const QString &) {}
void TAbstractOptsVisitor::LoadCheckListItems(TOptsCheckList &, const QStringList &, bool) {}

void TInitCtrlOptsVisitor::Visit(TFieldSelectorModel &) {}
void TReadQdDataOptsVisitor::Visit(TFieldSelectorModel &) {}
void TReadQdDataOptsVisitor::Visit(TOptsCheckList &) {}
void TReadQdDataOptsVisitor::Visit(TOptsChoice &) {}
void TReadNodeOptsVisitor::Visit(TFieldSelectorModel &) {}
void TReadNodeOptsVisitor::Visit(TOptsCheckList &) {}
void TReadNodeOptsVisitor::Visit(TOptsChoice &) {}
void TConvertOptsVisitor::Visit(TFieldSelectorModel &) {}
void TConvertOptsVisitor::Visit(TOptsCheckList &) {}
void TConvertOptsVisitor::Visit(TOptsChoice &) {}
void TWriteOptsVisitor::Visit(TFieldSelectorModel &) {}
void TWriteOptsVisitor::Visit(TOptsCheckList &) {}
void TWriteOptsVisitor::Visit(TOptsChoice &) {}
void TSummarizeOptsVisitor::Visit(TFieldSelectorModel &) {}
void TSummarizeOptsVisitor::Visit(TOptsCheckList &) {}
void TSummarizeOptsVisitor::Visit(TOptsChoice &) {}
void TSummarizeOptsVisitor::Finish() {}
