#include "ZRUIKit/List/ZROrderDisplayTexts.h"

#include "ZRBaseBiz/Lang/IZRLang.h"

int zrOrderDirectionOf(int side)
{
    switch (side) {
    case 1:
        return 0;
    case 2:
        return 1;
    default:
        return 2;
    }
}

QString zrOrderDirectionText(int side)
{
    switch (side) {
    case 1:
        return IZRLang::tr(60094);
    case 2:
        return IZRLang::tr(60095);
    default:
        return QStringLiteral("--");
    }
}
