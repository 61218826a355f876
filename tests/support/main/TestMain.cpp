/*
 * Leaves the whole run, and the exit status, to testMain.
 */
#include "ProcessHarness.h"

int main(int argc, char** argv) { return lumo::test::testMain(argc, argv); }
