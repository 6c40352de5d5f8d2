/*
 * Gives the exported icon token names their single definition.
 */
#include "ZRStdUI/Theme/ZRIconTokens.h"

const QString kIconHighlightToken = QStringLiteral("ct-icon-highlight");
const QString kIconH2Token = QStringLiteral("ct-icon-h2");
const QString kIconH1Token = QStringLiteral("ct-icon-h1");
