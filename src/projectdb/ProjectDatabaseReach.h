#pragma once
// The project database for the folders below it: the data editor reads
// boreholes from it and writes them to it, and the keyword import learns how
// to connect to a folder's database. The main window installs both at its start.

void InstallProjectDatabaseReach();
