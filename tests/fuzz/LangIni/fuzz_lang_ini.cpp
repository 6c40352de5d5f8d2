// "lang.ini": any file gives a table of at most one text per line, no text
// spanning lines, and the text of a well-formed last line read exactly.
#include "ZRFuzzSupport.h"

#include "ZRBaseBiz/Lang/ZRLangTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = zrfuzz::scratchPath(QStringLiteral("lang.ini"));
    // A sentinel line after the input: no input may swallow it.
    const QByteArray file = zrfuzz::bytes(data, size) + QByteArray("\n4294967295=sentinel\n");
    ZR_FUZZ_CHECK(zrfuzz::writeFile(path, file));
    const std::shared_ptr<const ZRLangTable> table = ZRLangFile::load(path);
    ZR_FUZZ_CHECK(table != nullptr);
    ZR_FUZZ_CHECK(table->size() <= file.count('\n'));
    ZR_FUZZ_CHECK(table->value(4294967295u) == QLatin1String("sentinel"));
    for (const QString &text : *table)
        ZR_FUZZ_CHECK(!text.contains(QLatin1Char('\n')));
    return 0;
}
