// The locations and messages of the document against the game's: each
// line where its item's lines are, each item one that the game has room
// for, with its first line; and the engine's RETURN lines, which end each
// item where the game's items of that kind end with one.
#ifndef ZANDRIFT_APPLY_BLOCKS_H
#define ZANDRIFT_APPLY_BLOCKS_H

// Fails, naming the place and the rule, on a line given outside its item's
// own lines (base + 10n + 0 to 8), a location or message the game has no
// room for, one given twice, one without its first line, or a system
// message not numbered below both blocks.  Then plans the RETURN lines:
// fails when an item's last text line leaves no line for its RETURN.
void check_blocks(void);

// Whether the game's RETURN line numbered `number`, which ends an item,
// goes: a text line now follows it, and a RETURN is added after that.
int return_dropped(long number);
// Whether a RETURN line numbered `number` is added: it ends an item.
int return_added(long number);
// The section of the item whose RETURN line the game has at `number`, or
// -1: the line holds RETURN alone and lies among an item's own lines.
int return_of_item(long number);

#endif
