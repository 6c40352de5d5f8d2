// zrlogcat PRIVATE_KEY.pem LOG_FILE...
//
// Prints the records of encrypted log files in file order. A file that ends
// inside a chunk (a crash while writing) gives every whole chunk and a note
// on standard error.
#include "ZRCore/Log/ZRLogFileReader.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: zrlogcat PRIVATE_KEY.pem LOG_FILE...\n");
        return 64;
    }
    std::ifstream keyFile(argv[1], std::ios::binary);
    if (!keyFile) {
        std::fprintf(stderr, "zrlogcat: cannot read %s\n", argv[1]);
        return 66;
    }
    const std::string pem((std::istreambuf_iterator<char>(keyFile)), std::istreambuf_iterator<char>());

    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const auto result = ZRLogFileReader::decode(argv[i], pem, [](std::string_view records) {
            std::fwrite(records.data(), 1, records.size(), stdout);
        });
        if (result == ZRLogFileReader::Status::Ok)
            continue;
        std::fprintf(stderr, "zrlogcat: %s: %s\n", argv[i], ZRLogFileReader::statusText(result));
        if (result != ZRLogFileReader::Status::Truncated)
            status = 65;
    }
    std::fflush(stdout);
    return status;
}
