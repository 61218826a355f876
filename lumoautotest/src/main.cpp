/*
 * One argument picks a suite, two give a config file and mode; then services are connected, suites
 * run and services disconnected.
 */
#include "AT_Print_LUMO.h"
#include "CmdLine_LUMO.h"
#include "CmdManager_LUMO.h"
#include "ServiceConnection.h"

int main(int argc, char** argv) {
    if (argc == 2) {
        TestsuitName = argv[1];
    } else if (argc == 3) {
        ConfigName = argv[1];
        mode = AT_ParseMode(argv[2]);
        if (mode > 2) {
            AT_ERROR("invalid mode");
            return 0;
        }
    }

    initIPC();
    CmdManager_LUMO::getInstance()->Start();
    finalizeIPC();
    return 0;
}
