/*
 * Keeps its own copy of the message for the catcher.
 */
#include "ocr/sdk/cabbyyexception.h"

CAbbyyException::CAbbyyException(const QString &message) : m_message(message) {}
