#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QObject>

// Hands the client's language switch (message 4) to every widget the way Qt
// hands over an installed translator: the application receives
// QEvent::LanguageChange and passes it to each window and, through them, to
// every child widget. Widgets that retranslate in changeEvent thus follow a
// switch at run time as well as those bound to the message.
class KEYSTONE_EXPORT ZRLanguageChangeRelay : public QObject
{
    Q_OBJECT
public:
    explicit ZRLanguageChangeRelay(QObject *parent = nullptr);
    ~ZRLanguageChangeRelay() override;
};
