#pragma once

// The ids of the messages that travel through IZRMessageDispatch, with the
// body fields each one carries. The bus itself gives no id a meaning.

using ZRMsgId = unsigned int;

inline constexpr ZRMsgId kZRMsg_LoginSuccess = 1;             // logged in; p1 user id
inline constexpr ZRMsgId kZRMsg_Logout = 2;                   // logged out
inline constexpr ZRMsgId kZRMsg_ThemeChanged = 3;             // p1 theme
inline constexpr ZRMsgId kZRMsg_LanguageChanged = 4;          // sent synchronously; p1 0 zh-CN, 1 zh-TW, 2 en
inline constexpr ZRMsgId kZRMsg_LoginReady = 6;               // login start-up work done
inline constexpr ZRMsgId kZRMsg_LoginFailed = 7;              // p1 1 and exdata server text when the user detail failed; empty when the session went away
inline constexpr ZRMsgId kZRMsg_TrendColorChanged = 10;       // p1 scheme 0-3
inline constexpr ZRMsgId kZRMsg_OpenStockDetail = 11;         // exdata security code
inline constexpr ZRMsgId kZRMsg_UserFeedback = 12;            // exdata feedback record JSON
inline constexpr ZRMsgId kZRMsg_AppRelaunched = 13;           // started again while running
inline constexpr ZRMsgId kZRMsg_TradePrefChanged = 14;        // p1 which preference (0-6)
inline constexpr ZRMsgId kZRMsg_OrderReminderPrefChanged = 15; // p1 new value
inline constexpr ZRMsgId kZRMsg_PriceFlashPrefChanged = 16;   // p1 new value
inline constexpr ZRMsgId kZRMsg_OpenTradeSettings = 18;
inline constexpr ZRMsgId kZRMsg_AppForeground = 20;
inline constexpr ZRMsgId kZRMsg_UserDetailRefreshed = 21;
inline constexpr ZRMsgId kZRMsg_W8SignStateChanged = 22;      // p1 need to sign (0/1)
inline constexpr ZRMsgId kZRMsg_OpenW8Update = 23;
inline constexpr ZRMsgId kZRMsg_PhonePageClosed = 24;         // exparam page URL, exdata open key
inline constexpr ZRMsgId kZRMsg_StatementWatch = 25;          // lparam watcher, p1 1 add / 0 remove
inline constexpr ZRMsgId kZRMsg_ClientSettingChanged = 27;    // p1 cost-price type, p2 opened, p3-p5 US session price flags
inline constexpr ZRMsgId kZRMsg_QuotePush = 256;              // exdata JSON of topic, source and codes
inline constexpr ZRMsgId kZRMsg_MarketSessionChanged = 259;   // exdata JSON of market, old and new session
inline constexpr ZRMsgId kZRMsg_RawPush = 264;                // exdata frame text
inline constexpr ZRMsgId kZRMsg_PushConnected = 265;
inline constexpr ZRMsgId kZRMsg_OrderUpdate = 513;            // exdata order id, p1 change kind, p2 1 tracking / 2 write accepted
inline constexpr ZRMsgId kZRMsg_AccountUpdate = 514;          // exdata
inline constexpr ZRMsgId kZRMsg_TradePush = 515;              // p1 update type, p2 order id, p3 status, p4 time, exdata JSON
inline constexpr ZRMsgId kZRMsg_PositionUpdate = 516;         // exdata
inline constexpr ZRMsgId kZRMsg_TradeSessionChanged = 517;
inline constexpr ZRMsgId kZRMsg_TradeRequest = 518;           // exdata code, exparam feedback context
inline constexpr ZRMsgId kZRMsg_OrderStatusNotice = 519;      // p1, p2, exdata
inline constexpr ZRMsgId kZRMsg_NewsPush = 768;               // p1 id, p2 type, p3 method, p4 time, exdata JSON
inline constexpr ZRMsgId kZRMsg_UnreadChanged = 769;          // p1 total, p2 message centre, p3 to-do, p4 card
inline constexpr ZRMsgId kZRMsg_RefreshMsgStatus = 770;
inline constexpr ZRMsgId kZRMsg_McPush = 771;                 // p1 id, p2 push type, p3 business id, p4 time, exdata JSON
inline constexpr ZRMsgId kZRMsg_SessionKicked = 772;           // login session ended by the server
