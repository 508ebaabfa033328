/*
 * Defines the virtual destructors of both transport interfaces outside the header.
 */
#include "shell/UrlTransport.h"

TUrlTransfer::~TUrlTransfer() = default;
TUrlTransport::~TUrlTransport() = default;
