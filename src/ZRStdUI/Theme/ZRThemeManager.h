#pragma once

#include "ZRStdUI/Theme/EnZRTheme.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

// The process-wide owner of the visual theme: which skin is in effect (from
// the mode preference, the platform's colour scheme, or a lock the host
// holds), the skin's resources ("common" plus "white" or "black", as .rcc
// files or the "skins" folder), the colour tables, the resolved colours and
// the application style sheet. A switch posts message 3 after emitting
// themeChanged; start-up posts nothing. Main thread only.
class ZRSTDUI_EXPORT ZRThemeManager : public QObject
{
    Q_OBJECT
public:
    static ZRThemeManager &instance();

    bool init();
    // Unregisters the resource files; tables, caches and style sheet stay.
    void unInit();

    // Stores "app"/"theme_mode" (and the older "app"/"theme" for 1 and 2)
    // and applies it unless a lock holds; a value above 2 is 0.
    bool setMode(EnZRThemeMode mode);
    EnZRThemeMode mode() const;
    // Makes a skin effective at once, whatever the mode or lock.
    bool switchTheme(EnZRTheme theme);
    EnZRTheme currentTheme() const;
    // Holds a skin until unlockTheme; preference and platform changes wait.
    bool lockTheme(EnZRTheme theme);
    void unlockTheme();
    bool isThemeLocked() const;

    QString getColor(const QString &token) const;
    static QString resolveSvgIcon(const QString &name);
    // True only while the application style sheet is emptied during a
    // switch: themed widgets skip re-styling for that style change.
    static bool inSkinClearPass();

Q_SIGNALS:
    void themeChanged(EnZRTheme theme);
    void modeChanged(EnZRThemeMode mode);

private:
    ZRThemeManager();
    ~ZRThemeManager() override;

    static EnZRThemeMode loadModePreference();
    static EnZRTheme resolveThemeForMode(EnZRThemeMode mode);
    static EnZRColorScheme systemColorScheme();
    static EnZRTheme themeFromColorScheme(EnZRColorScheme scheme);
    void onSystemColorSchemeChanged(EnZRColorScheme scheme);
    void applyModeToTheme();
    QString findRcc(const QString &name) const;
    bool registerRcc(const QString &path);
    void unregisterRcc(const QString &path);
    void swapSkinRcc(EnZRTheme theme);
    void setupUrlTemplates(bool useRcc);
    void loadCommonColors();
    void loadThemeColors();
    void reloadThemeColors();
    bool applyQss(int64_t *translateNs = nullptr, int64_t *applyNs = nullptr);
    void broadcastThemeChanged(EnZRTheme theme);

    QString m_commonRccPath;
    QString m_skinRccPath;
    bool m_useRcc = false;
    EnZRTheme m_currentTheme = kZRThemeWhite;
    EnZRThemeMode m_mode = kZRThemeModeSystem;
    std::optional<EnZRTheme> m_lockedTheme;
    bool m_schemeConnected = false;
};
