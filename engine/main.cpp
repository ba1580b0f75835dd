// The executable's entry.
#include "engine/startup.h"

int main(int argc, char** argv) { return kel::gameMain(argc, argv); }
