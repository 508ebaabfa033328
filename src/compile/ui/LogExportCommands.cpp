#include "compile/ui/LogExportCommands.h"

void ExportLogCommand(TLogDocument &, TLogExportKind, int, QWidget *)
{
}
