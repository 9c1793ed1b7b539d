// Holds the precompiled headers the fuzz build shares; nothing else.
