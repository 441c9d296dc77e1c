// The map as a Graphviz digraph: a node for each location, an edge for each
// exit and for each move that a table row makes, and a legend.
#ifndef ZANDRIFT_EXPORT_DOT_H
#define ZANDRIFT_EXPORT_DOT_H

#define MAP_OBJECTS 256     // objects shown where they start; more are not
#define MAX_MAP_ROOM 255    // the last location where they are shown

// Writes the map of the loaded image, analysing it first.
void export_dot(void);

// No map being written: a run's fresh start.
void dot_clear(void);
// Whether a map is being written.
int dot_open(void);
// Shows the failure's message in the map and ends it properly.
void dot_fail(const char *message);

#endif
