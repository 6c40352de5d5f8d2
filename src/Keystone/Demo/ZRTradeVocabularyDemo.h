#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRTradeVocabularyWindow;

// --demo=trade-vocabulary: the order texts, number texts, cell renderer and
// filter menus of the trade lists over sample orders; its states are the
// table and each filter menu open.
class ZRTradeVocabularyDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZRTradeVocabularyWindow> m_window;
};
