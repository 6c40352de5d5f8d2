#pragma once

// What a trade-list top bar's tab says, read from the bar's own tab list (its
// painted strip has no text getter). Header-only; a test program that needs
// more of the bar defines the peer itself instead.
#include "ZRUIKit/List/ZRTableTopBar.h"

struct ZRTableTopBarPeer
{
    static QString tabText(const ZRTableTopBar &bar, int id)
    {
        for (const ZRTableTopBar::TabDef &tab : bar.m_tabDefs)
            if (tab.id == id)
                return tab.text;
        return {};
    }
};
