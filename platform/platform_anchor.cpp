// Keeps the library non-empty while its layers grow.
