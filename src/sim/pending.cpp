// Placeholder bodies for functions that later work fills in.
