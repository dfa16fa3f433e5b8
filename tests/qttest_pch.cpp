// Only the holder of the Qt test programs' shared precompiled header.
int main() { return 0; }
