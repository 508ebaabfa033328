// Writes the program's field dictionary, shipped as
// share/quendal8/LocFields.sqlite, from the tables in LocFieldsDictionary:
//
//     MakeLocFields <output file>

#include "platform/Compat.h"
#include "projectdb/LocFieldsDictionary.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: MakeLocFields <output file>\n");
        return 2;
    }
    try {
        TLocFieldsDictionary::Write(QString::fromLocal8Bit(argv[1]));
    } catch (const Exception &e) {
        std::fprintf(stderr, "MakeLocFields: %s\n", e.what());
        return 1;
    }
    return 0;
}
