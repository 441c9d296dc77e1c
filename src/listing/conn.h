// Connections: which word leads from each location to which other (M$).
#ifndef ZANDRIFT_LISTING_CONN_H
#define ZANDRIFT_LISTING_CONN_H

void dump_conn(void);

#endif
