#pragma once

#include "ZRStdUI/Theme/EnZRTheme.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QObject>

#include <optional>

// The platform's light or dark preference, read from the application
// palette: dark when the window colour is darker than the text colour.
// Re-read when the application palette changes; a style sheet does not move
// it. Tests can pin the answer.
class ZRSTDUI_EXPORT ZRColorSchemeProbe : public QObject
{
    Q_OBJECT
public:
    // Null while there is no GUI application.
    static ZRColorSchemeProbe *instance();

    EnZRColorScheme colorScheme() const;
    // Pins the scheme (or returns to the palette with nullopt); emits on a change.
    void setOverride(std::optional<EnZRColorScheme> scheme);

Q_SIGNALS:
    void colorSchemeChanged(EnZRColorScheme scheme);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ZRColorSchemeProbe(QObject *parent);
    EnZRColorScheme fromPalette() const;
    void update();

    EnZRColorScheme m_scheme = EnZRColorScheme::Unknown;
    std::optional<EnZRColorScheme> m_override;
};
