// Calls the engine's registerObject directly, with null for both arguments.
void f() { eng::engine().registerObject(nullptr, nullptr); }
