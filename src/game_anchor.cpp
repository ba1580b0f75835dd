// Keeps the library non-empty while the game grows.
