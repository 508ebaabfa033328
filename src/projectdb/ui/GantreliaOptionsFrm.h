#pragma once
// The transfer options window: the options of one write into the project
// database, page by page, with the template file they can be saved to and
// loaded from. The window shows and edits a TGantreliaOptions; the transfer
// driver talks to it through TTransferOptions.

// Makes the options window the transfer options of every later write.
void RegisterGantreliaOptionsForm();
