// Placeholder until this library has sources; its owner removes it.
