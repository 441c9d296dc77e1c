// The listing: the header lines and the nine sections in their order.
#ifndef ZANDRIFT_LISTING_LISTING_H
#define ZANDRIFT_LISTING_LISTING_H

// The version the listing's header line names.
#define LISTING_VERSION "0.0.3"

// Writes the whole listing of the loaded image, analysing it first.
void zandrift(void);

#endif
