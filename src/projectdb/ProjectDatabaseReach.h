#pragma once
// The project database for the folders below it: the data editor reads
// boreholes from it and writes them to it. The main window installs it at its start.

void InstallProjectDatabaseReach();
