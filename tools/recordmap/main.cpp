// velkor-record-map: records a track's vector map from one clean lap of the player's car.
#include "tools/recordmap/RecordMapCommand.h"

#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return velkor::tools::runRecordMapCommand(args, std::cout, std::cerr);
}
