// The members of the document that --apply reads: every member the schema
// describes is one the program knows, and the schema marks readOnly
// exactly the members that the program takes as derived and ignores.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "apply/format.h"
#include "apply/jsonin.h"

namespace {

// A JSON value of the schema, as far as the walk needs it.
struct Value {
    std::map<std::string, Value> members;   // an object's
    std::vector<Value> elements;            // an array's
    bool is_true = false;
};

Value parse(jin *j, int kind)
{
    Value v;
    v.is_true = kind == JIN_TRUE;
    if (kind == JIN_OBJECT) {
        while ((kind = jin_next(j)) == JIN_KEY) {
            std::string key(j->text, j->len);
            v.members[key] = parse(j, jin_next(j));
        }
    } else if (kind == JIN_ARRAY) {
        while ((kind = jin_next(j)) != JIN_END_ARRAY && kind != JIN_ERROR)
            v.elements.push_back(parse(j, kind));
    }
    return v;
}

// The object kinds of the document, by where the schema describes them.
const std::map<std::string, std::string> SCHEMA_KINDS = {
    {"", "document"},
    {"/properties/game", "game"},
    {"/$defs/table", "table"},
    {"/$defs/table/properties/rows/items", "row"},
    {"/$defs/word", "word"},
    {"/$defs/item", "item"},
    {"/$defs/item/properties/operands/items", "operand"},
    {"/properties/objects/items", "object"},
    {"/$defs/texts/items", "text"},
    {"/$defs/line", "line"},
    {"/properties/connections/items", "connection"},
    {"/properties/connections/items/properties/exits/items", "exit"},
    {"/properties/vocabulary/items", "entry"},
    {"/properties/start_positions/items", "start"},
    {"/properties/object_words/items", "object_word"},
    {"/properties/moves/items", "move"},
};

// Every object schema with properties, by its place, checked against the
// program's table of members.
void walk(const Value &schema, const std::string &at, std::set<std::string> *seen)
{
    auto props = schema.members.find("properties");
    if (props != schema.members.end()) {
        auto kind = SCHEMA_KINDS.find(at);
        ASSERT_NE(SCHEMA_KINDS.end(), kind) << "an object the test does not know: " << at;
        seen->insert(at);
        for (int k = 0; const char *name = member_named(kind->second.c_str(), k); k++)
            EXPECT_TRUE(props->second.members.count(name))
                << kind->second << "." << name << ", which the program reads, is not in the schema";
        for (const auto &m : props->second.members) {
            auto ro = m.second.members.find("readOnly");
            int derived = ro != m.second.members.end() && ro->second.is_true;
            EXPECT_EQ(derived, member_derived(kind->second.c_str(), m.first.c_str()))
                << kind->second << "." << m.first;
        }
    }
    for (const auto &m : schema.members)
        walk(m.second, at + "/" + m.first, seen);
}

}  // namespace

TEST(Edits, TheSchemaMarksTheDerivedMembers)
{
    FILE *f = fopen(ZANDRIFT_SOURCE_DIR "/docs/zandrift.schema.json", "rb");
    ASSERT_NE(nullptr, f);
    auto reader = std::make_unique<jin>();
    jin_open(reader.get(), f);
    Value schema = parse(reader.get(), jin_next(reader.get()));
    EXPECT_EQ(JIN_END, jin_next(reader.get())) << reader->message;
    fclose(f);
    std::set<std::string> seen;
    walk(schema, "", &seen);
    EXPECT_EQ(SCHEMA_KINDS.size(), seen.size());   // every kind of object is described
    // Members the format does not have are none of the program's either.
    EXPECT_EQ(-1, member_derived("document", "objets"));
    EXPECT_EQ(-1, member_derived("game", "cary"));
}
