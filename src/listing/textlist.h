// Locations, messages and system messages: the game's texts, held in BASIC
// PRINT lines.
#ifndef ZANDRIFT_LISTING_TEXTLIST_H
#define ZANDRIFT_LISTING_TEXTLIST_H

// The text of location or message n: its lines base + 10n to base + 10n + 8,
// RETURN-only lines left out, continued onto lines indented by `width`.
// Writes nothing for an item without text.
void show_room(int n, int width);
void show_msg(int n, int width);

void dump_rooms(void);
void dump_msgs(void);
// PRINT lines below the location and message blocks.
void dump_sysmsgs(void);

#endif
