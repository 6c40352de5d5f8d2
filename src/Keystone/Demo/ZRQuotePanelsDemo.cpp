/*
 * Builds the window of quote panels and the ordered list of states a walk takes it through. Each
 * state joins a step that enters it, a test of whether it is reached and a capture of the picture.
 * These run after states() has returned, so they hold codes by value and reach the window through
 * m_window, which createWindow sets. Order matters: several states start from the code, tab or
 * popup the one before left behind.
 */
#include "Keystone/Demo/ZRQuotePanelsDemo.h"

#include "Keystone/Demo/ZRQuotePanelsWindow.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRUIKit/Quote/ZRQuoteBriefMarketCapPopup.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"

#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

namespace {

// A code the platform has no trades of.
const QString kNoTicksCode = QStringLiteral("hk99999");

// The card's visible popup of the given kind, if any.
template <typename T>
T *briefPopupOf(ZRQuoteBriefWidget *card)
{
    if (!card)
        return nullptr;
    // A popup may stay a child of the card after it closes, so being found is not enough: only a
    // visible one counts.
    for (T *popup : card->findChildren<T *>())
        if (popup->isVisible())
            return popup;
    return nullptr;
}

// The window with the brief card's open popup drawn where it stands.
QImage windowWithBriefPopups(QWidget *window, ZRQuoteBriefWidget *card)
{
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    // Popups are drawn over the grab by hand, at the difference of two global positions: a popup
    // at (700, 400) over a window at (100, 50) lands at (600, 350).
    for (QWidget *popup : {static_cast<QWidget *>(briefPopupOf<ZRMenuPopup>(card)),
                           static_cast<QWidget *>(briefPopupOf<ZRQuoteBriefMarketCapPopup>(card))}) {
        if (popup)
            painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), popup->grab());
    }
    return image;
}

} // namespace

QWidget *ZRQuotePanelsDemo::createWindow(const QStringList &arguments)
{
    QString codes = zrDemoOptionValue(arguments, "--demo-codes=");
    // showCode switches through the chooser, so this default lists each code that states() passes
    // to it.
    if (codes.isEmpty())
        codes = QStringLiteral("hk00700,usAAPL,hk800000,sh600000,hk02800");
    QStringList list;
    // Empty parts are dropped, so "hk00700,,usAAPL" gives two codes.
    for (const QString &code : codes.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.append(code.trimmed());
    auto *window = new ZRQuotePanelsWindow(list);
    // Three columns of panels beside the controls: the ten levels over the broker queue are the tallest.
    window->resize(1680, 960);
    // The QPointer turns null once the window is deleted; the states test it before use.
    m_window = window;
    return window;
}

QList<ZRDemo::State> ZRQuotePanelsDemo::states()
{
    const auto capture = [this] { return m_window ? m_window->grab().toImage() : QImage(); };
    // The code is compared as well, since the panels may still count as settled on the code shown
    // before.
    const auto settledOn = [this](const QString &code) {
        return [this, code] { return m_window && m_window->currentCode() == code && m_window->panelsSettled(); };
    };
    const auto state = [capture](const QString &name, std::function<void()> enter, std::function<bool()> reached) {
        State s;
        s.name = name;
        s.enter = std::move(enter);
        s.reached = std::move(reached);
        s.capture = capture;
        return s;
    };
    const QString hk = QStringLiteral("hk00700");
    const QString us = QStringLiteral("usAAPL");
    const QString index = QStringLiteral("hk800000");
    QList<State> list;
    const auto ticksTab = [this](int tab) {
        if (m_window)
            m_window->tickPanel()->setCurrentTab(tab);
    };
    list.append(state(hk, [this, hk, ticksTab] { if (m_window) m_window->showCode(hk); ticksTab(0); }, settledOn(hk)));
    // The US session as the demo holds it, whatever the platform's clock says.
    using Session = ZRQuotePanelsWindow::UsSession;
    // Gives usAAPL, usAAPL-night and usAAPL-pre. From the second on the window already follows the
    // code, so showCode returns at once and only the held session changes. Settled panels alone
    // would then pass with the former session still showing, hence showsHeldUsSession in the test.
    for (const auto &[suffix, session] : {std::pair{"", Session::Regular}, std::pair{"-night", Session::Night},
                                          std::pair{"-pre", Session::PreMarket}}) {
        list.append(state(
            us + QLatin1String(suffix),
            [this, us, session = session] {
                if (!m_window)
                    return;
                m_window->showCode(us);
                m_window->holdUsSession(us, session);
            },
            [this, settled = settledOn(us)] { return settled() && m_window->showsHeldUsSession(); }));
    }
    list.append(state(QStringLiteral("index"), [this, index] { if (m_window) m_window->showCode(index); },
                      settledOn(index)));

    // The tick panel: older trades load under the hint (the platform answers
    // older pages late), a code without trades, the statistics both ways.
    const auto ticks = [this] { return m_window ? m_window->tickPanel() : nullptr; };
    // What a tick state shows stands inside its picture.
    const auto shown = [this](std::function<bool()> reached) {
        return [this, reached] { return m_window && m_window->tickPanelShown() && reached(); };
    };
    list.append(state(
        QStringLiteral("ticks-loading"),
        [this, hk] {
            if (m_window)
                m_window->showCode(hk);
        },
        shown([ticks] {
            if (!ticks() || ticks()->tickRowCount() == 0)
                return false;
            // This test also drives the state: a call that finds rows but no hint scrolls and
            // returns false, and a later call finds the hint.
            const QWidget *hint = ticks()->findChild<QWidget *>(QStringLiteral("tickListHint"));
            if (hint && hint->isVisible())
                return true;
            // Once the first page is shown, scroll to its end as a person would.
            auto *scroll = ticks()->findChild<QScrollArea *>(QStringLiteral("tickScroll"));
            // Going to 0 first makes the second call a real change of value even when the bar
            // already stands at its end; setting the same value again would emit nothing.
            scroll->verticalScrollBar()->setValue(0);
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            return false;
        })));
    // Only the tick panel moves to this code; the window's current code stays hk00700. No rows can
    // also mean that no page has come yet, so the empty text must be there too.
    list.append(state(
        QStringLiteral("ticks-empty"), [ticks] { if (ticks()) ticks()->subscribe(kNoTicksCode); },
        shown([ticks] { return ticks() && ticks()->tickRowCount() == 0 && !ticks()->tickEmptyText().isEmpty(); })));
    list.append(state(
        QStringLiteral("stats"),
        [ticks, hk] {
            if (!ticks())
                return;
            // Subscribes the panel directly: the window still counts hk00700 as its code, so
            // showCode would return early and leave the panel on the code without trades.
            ticks()->subscribe(hk);
            ticks()->setCurrentTab(1);
        },
        shown([ticks] { return ticks() && ticks()->statsRowCount() > 0; })));
    // Sets neither code nor tab, so it needs the "stats" state before it.
    list.append(state(
        QStringLiteral("stats-ascending"),
        [ticks] {
            // As a click on the price title does.
            if (auto *table = ticks() ? ticks()->findChild<QTableView *>(QStringLiteral("tickStatsTable")) : nullptr)
                Q_EMIT table->horizontalHeader()->sectionClicked(0);
        },
        shown([ticks] { return ticks() && ticks()->statsAscending() && ticks()->statsRowCount() > 0; })));

    // The brief card: collapsed, the star's group menu, the market-value popup.
    const auto card = [this] { return m_window ? m_window->briefCard() : nullptr; };
    const auto briefState = [&](const QString &name, std::function<void()> enter, std::function<bool()> reached) {
        State s = state(name, std::move(enter), std::move(reached));
        // Replaces the plain window grab, which would leave out a popup that is a window of its
        // own.
        s.capture = [this, card] { return m_window ? windowWithBriefPopups(m_window, card()) : QImage(); };
        return s;
    };
    list.append(briefState(
        QStringLiteral("brief-collapsed"),
        [this, hk, card] {
            if (!m_window)
                return;
            m_window->showCode(hk);
            card()->setExpanded(false);
        },
        [settled = settledOn(hk), card] { return settled() && !card()->expanded(); }));
    list.append(briefState(
        QStringLiteral("brief-groups"),
        [card] {
            if (!card())
                return;
            // Undoes the collapse of the state before. The menu this click opens stays open until
            // the next state closes it.
            card()->setExpanded(true);
            if (auto *star = card()->findChild<QPushButton *>(QStringLiteral("briefFavorite")))
                star->click();
        },
        [card] { return briefPopupOf<ZRMenuPopup>(card()) != nullptr; }));
    // Opened as a click on the market value's hint does, once the rates came.
    const auto openMarketValue = [card] {
        if (!card() || card()->snapshot().marketCapRows.isEmpty())
            return;
        // Several hints share this object name; the zrHintKind property tells which one belongs to
        // the market value.
        for (QPushButton *hint : card()->findChildren<QPushButton *>(QStringLiteral("briefMetricHint")))
            if (hint->isVisible() && hint->property("zrHintKind").toInt() == kZRBriefHintMarketCap) {
                hint->click();
                return;
            }
    };
    list.append(briefState(
        QStringLiteral("brief-market-value"),
        [card, openMarketValue] {
            // The capture draws both kinds of popup, so a menu left open would appear in this
            // picture too.
            if (auto *menu = briefPopupOf<ZRMenuPopup>(card()))
                menu->closeAll();
            openMarketValue();
        },
        [card, openMarketValue] {
            // Looks before clicking, so an open popup is not clicked again. While the rows are
            // still empty the enter step does nothing, and each further call of this test tries
            // anew.
            if (briefPopupOf<ZRQuoteBriefMarketCapPopup>(card()))
                return true;
            openMarketValue();
            return false;
        }));
    const QString fund = QStringLiteral("hk02800");
    list.append(briefState(
        QStringLiteral("fund"),
        [this, fund, card] {
            // Hidden first, or the popup of the state before would be drawn over the fund's
            // picture.
            if (auto *popup = briefPopupOf<ZRQuoteBriefMarketCapPopup>(card()))
                popup->hide();
            if (m_window)
                m_window->showCode(fund);
        },
        settledOn(fund)));
    return list;
}
