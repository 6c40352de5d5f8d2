#pragma once

#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QColor>
#include <QString>

#include <memory>
#include <utility>

// How a widget holds one colour role: a token and, once resolved, the shared
// colour of that token, which a theme switch updates in place. Inline, so
// every library that uses it carries it.
class ZRTokenColor
{
public:
    ZRTokenColor() = default;
    explicit ZRTokenColor(QString token)
        : m_token(std::move(token))
    {
    }

    // Null while the token is empty.
    const QColor *get()
    {
        resolve();
        return m_color.get();
    }
    void resolve()
    {
        if (!m_color && !m_token.isEmpty())
            m_color = ZRUiResProvider::instance().color(m_token);
    }
    void setToken(const QString &token)
    {
        m_token = token;
        m_color.reset();
    }
    const QString &token() const { return m_token; }
    // Invalid without a token.
    QColor value()
    {
        resolve();
        return m_color ? *m_color : QColor();
    }

private:
    std::shared_ptr<const QColor> m_color;
    QString m_token;
};
