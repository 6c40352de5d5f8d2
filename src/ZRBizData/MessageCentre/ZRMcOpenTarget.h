#pragma once

// Whether the target of a push may be opened. The target comes from the
// server, so only what the action names passes: for a web address an http or
// https URL with a host, for an in-app link the client's own scheme with
// something after it. Anything else ("javascript:", "file:", a scheme-relative
// "//host", a bare scheme) is refused. Surrounding white space is ignored.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/MessageCentre/EnZRMcOpenAction.h"

#include <QString>

ZRBIZDATA_EXPORT bool zrMcOpenTargetAllowed(EnZRMcOpenAction action, const QString &target);
