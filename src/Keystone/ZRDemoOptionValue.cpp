/*
 * Takes the text after the first case-sensitive prefix match: "--probe=first-quote" gives
 * "first-quote".
 */
#include "Keystone/ZRDemoOptionValue.h"

QString zrDemoOptionValue(const QStringList &arguments, const char *option)
{
    const QLatin1String prefix(option);
    for (const QString &argument : arguments)
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
    return {};
}
