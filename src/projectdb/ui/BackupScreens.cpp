/*
 * Builds a sample of the backup description dialog from a made-up index holding one entry. The
 * index is current only while this function runs, which is enough because SetDlgMode copies the
 * texts into the widgets.
 */
#include "projectdb/ui/ProjectDbScreens.h"

#include "projectdb/RestoreDlg.h"
#include "projectdb/ui/BackupDescDlg.h"

#include <QDateTime>

TScreenList BackupScreens(const QString &, const QString &work)
{
    TdlgRestore index;
    index.Path = work + QStringLiteral("/Backup/");
    index.Filename = QStringLiteral("Alpha.zip");
    TRestoreIndexScope current(index);
    // Must come before SetDlgMode, which reads the pending entry.
    index.Insert({QStringLiteral("Alpha170305.zip"), QDateTime(QDate(2017, 3, 5), QTime(14, 20)),
                  QStringLiteral("Before the March transfer")});
    auto dialog = std::make_unique<TdlgBackupDesc>();
    dialog->SetDlgMode(false);

    TScreenList screens;
    screens.emplace_back(QStringLiteral("BackupFileDescription"), std::move(dialog));
    return screens;
}
