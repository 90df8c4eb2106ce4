#!/usr/bin/env python3
"""Writes the built-in game tables of Marigold Kitchen into data/*.json.

The design lives in the constants at the top of this file; everything below
them only turns the design into table rows. Run it from anywhere:

    python3 data/tools/generate_content.py

and then check the result with `marigold-kitchen --check-tables`.
Small hand-written tables (version, consent, update and review records, the
test-device list) are written here too so that one run rebuilds everything.
"""

import json
import os

DATA_DIR = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))

# ---------------------------------------------------------------------------
# Design
# ---------------------------------------------------------------------------

# Producer chains. Levels 1..3 are parts (ordinary items) that merge into the
# first producer at level 4; levels 4..8 are energy producers. `drops` are the
# product chains the producers drop; `unlock` is the player level from which
# the player owns the first producer (given as the reward of the level before).
PRODUCERS = {
    1: {"unlock": 1, "drops": [2, 3],
        "names": ["Ice Tray", "Cool Box", "Mini Fridge", "Fridge", "Double Fridge",
                  "Glass Fridge", "Walk-in Cooler", "Grand Cold Room"]},
    4: {"unlock": 3, "drops": [5, 6],
        "names": ["Baking Tray", "Toaster", "Small Oven", "Oven", "Double Oven",
                  "Stone Oven", "Bakery Oven", "Grand Hearth"]},
    7: {"unlock": 6, "drops": [8, 9],
        "names": ["Kettle", "Moka Pot", "Drip Brewer", "Espresso Machine", "Twin Espresso",
                  "Barista Bar", "Roaster Bar", "Grand Coffee Bar"]},
    10: {"unlock": 9, "drops": [11],
         "names": ["Salt Shaker", "Pepper Mill", "Spice Tin", "Spice Rack", "Spice Cabinet",
                   "Herb Wall", "Sauce Station", "Grand Saucier"]},
    12: {"unlock": 12, "drops": [13, 14],
         "names": ["Camp Burner", "Hot Plate", "Small Stove", "Stove", "Double Stove",
                   "Gas Range", "Chef's Range", "Grand Range"]},
    15: {"unlock": 16, "drops": [16, 18],
         "names": ["Shelf Board", "Dish Rack", "Sideboard", "Dish Cabinet", "Glass Cabinet",
                   "Pantry Cabinet", "Service Hutch", "Grand Dresser"]},
}
PRODUCER_LEVELS = 8
FIRST_PRODUCER_LEVEL = 4

# Product chains: ordinary items made for orders. A chain listed with `makes`
# turns into an energy producer from `producer_from` on: its upper levels drop
# the chain named by `makes` (the teapot brews teas, the blender mixes drinks).
PRODUCTS = {
    2: {"theme": "Vegetables", "names": ["Carrot", "Tomato", "Lettuce", "Salad Bowl", "Garden Salad",
                                           "Veggie Skewer", "Ratatouille", "Stuffed Pepper", "Harvest Platter",
                                           "Chef's Garden Feast"]},
    3: {"theme": "Dairy", "names": ["Milk Drop", "Milk Bottle", "Butter", "Cheese Wedge", "Cheese Wheel",
                                      "Yogurt Cup", "Cheese Board", "Fondue Pot", "Cheese Tower",
                                      "Royal Cheese Cart"]},
    5: {"theme": "Bread", "names": ["Flour", "Dough", "Bread Roll", "Baguette", "Brioche", "Croissant",
                                      "Bread Basket", "Sourdough Loaf", "Braided Loaf", "Baker's Crown"]},
    6: {"theme": "Pastries", "names": ["Sugar Cube", "Cookie", "Muffin", "Cupcake", "Donut", "Eclair",
                                         "Fruit Tart", "Layer Cake", "Wedding Cake", "Pastry Palace"]},
    8: {"theme": "Coffee", "names": ["Coffee Bean", "Espresso", "Americano", "Cappuccino", "Latte",
                                       "Mocha", "Iced Coffee", "Coffee Flight", "Barista Trophy"]},
    9: {"theme": "Juices", "names": ["Orange", "Orange Juice", "Lemonade", "Berry Juice", "Smoothie Jar",
                                       "Fruit Punch", "Juice Tower", "Tropical Bowl", "Juice Fountain"]},
    11: {"theme": "Sauces", "names": ["Garlic", "Herb Oil", "Tomato Sauce", "Pesto", "Gravy Boat",
                                        "Curry Pot", "Sauce Trio", "Golden Sauce Set"]},
    13: {"theme": "Soups", "names": ["Broth Cup", "Onion Soup", "Tomato Soup", "Pumpkin Soup",
                                       "Noodle Soup", "Seafood Chowder", "Soup Tureen", "Feast Cauldron"]},
    14: {"theme": "Grill", "names": ["Sausage", "Burger Patty", "Burger", "Grilled Chicken", "Steak",
                                       "Kebab Platter", "Roast Dinner", "Banquet Grill"]},
    16: {"theme": "Tea service", "producer_from": 4, "makes": 17,
         "names": ["Tea Cup", "Tea Saucer Set", "Tea Tray", "Teapot", "Porcelain Teapot",
                   "Samovar", "Tea Cart", "Grand Tea Service"]},
    17: {"theme": "Teas", "names": ["Tea Leaf", "Green Tea", "Black Tea", "Milk Tea", "Fruit Tea",
                                      "Afternoon Tea", "High Tea Stand", "Tea Ceremony"]},
    18: {"theme": "Blender", "producer_from": 4, "makes": 19,
         "names": ["Glass", "Shaker", "Hand Mixer", "Blender", "Double Blender", "Juice Press",
                   "Smoothie Bar", "Grand Mixology Bar"]},
    19: {"theme": "Shakes", "names": ["Ice Cube", "Milkshake", "Frappe", "Fruit Shake", "Float",
                                        "Sundae Glass", "Shake Tower", "Shake Fountain"]},
}

# Value items: consumables whose level picks the amount from the value tables.
VALUE_ITEMS = {
    202: {"what": "Energy", "levels": 5, "names": ["Energy Sip", "Energy Drink", "Energy Bottle",
                                                     "Energy Crate", "Energy Barrel"],
          "des": "Gives {n} energy."},
    204: {"what": "Coins", "levels": 6, "names": ["Coin", "Coin Stack", "Coin Pouch", "Coin Purse",
                                                    "Coin Chest", "Coin Vault"],
          "des": "Gives {n} coins."},
    206: {"what": "Gems", "levels": 4, "names": ["Gem", "Gem Cluster", "Gem Pouch", "Gem Chest"],
          "des": "Gives {n} gems."},
    209: {"what": "Time skip", "levels": 5, "names": ["Sand Timer", "Hourglass", "Big Hourglass",
                                                        "Golden Hourglass", "Clock Tower"],
          "des": "Moves every timer on the board {n} seconds ahead."},
    210: {"what": "Unlimited energy", "levels": 6, "names": ["Chef Spark", "Chef Boost", "Chef Rush",
                                                              "Chef Fever", "Chef Frenzy", "Chef Marathon"],
          "des": "Unlimited energy for {n} minutes."},
}
VALUE_TABLES = {
    202: [1, 6, 15, 40, 100],
    204: [1, 3, 8, 20, 50, 120],
    206: [1, 3, 7, 16],
    209: [30, 60, 120, 240, 480],
    210: [5, 10, 15, 30, 60, 120],
}

# Boxes that drop without energy and vanish when empty (ItemType 7).
BOXES = {
    201: {"names": ["Snack Box", "Lunch Box", "Bento Box"], "drops": "energy"},
    203: {"names": ["Tip Jar", "Tip Box", "Tip Safe"], "drops": "coins"},
    205: {"names": ["Supply Crate", "Daily Crate", "Chef's Crate"], "drops": "mixed"},
}

# Chests that open on a timer, one at a time (ItemType 6).
CHESTS = {
    # "price": coins for a chest in the shop's box row (it rises by 15 with each one bought).
    101: {"names": ["Wooden Crate", "Iron Crate", "Golden Crate"], "open": [300, 1800, 7200],
          "price": [120, 360, 900]},
    107: {"names": ["Chef's Chest", "Master Chef's Chest", "Legend Chest"], "open": [60, 3600, 14400],
          "price": [200, 600, 1500]},
    23: {"names": ["Delivery Box", "Delivery Bag", "Delivery Van Load"], "open": [120, 900, 3600]},
}

# The merge event's own chain, played on the 5-by-5 board.
EVENT_CHAIN = {"type": 500, "names": ["Recipe Note", "Recipe Card", "Recipe Page", "Recipe Booklet",
                                      "Recipe Book", "Cookbook", "Family Cookbook", "Golden Cookbook"]}

EVENT_PRODUCER = {"id": "501_2_1", "type": 501, "name": "Recipe Stand"}
# The week starts from this layout: the stand, two notes and a card.
EVENT_BOARD = [("501_2_1", 0, 2), ("500_1_1", 4, 0), ("500_1_1", 4, 4), ("500_1_2", 1, 1)]

MAX_LEVEL = 30
# Furniture unlocked by each level: restaurant 1 holds pieces 100..119 (levels
# 1..20); piece 119 opens the second restaurant, 200..209 (levels 21..30).
FURNITURE_NAMES = {
    100: "Front Door", 101: "Counter", 102: "Cash Register", 103: "Table for Two", 104: "Chairs",
    105: "Menu Board", 106: "Window Plants", 107: "Kitchen Pass", 108: "Ceiling Lamps", 109: "Booth Seats",
    110: "Wall Art", 111: "Flower Stand", 112: "Dessert Display", 113: "Bar Stools", 114: "Coffee Corner",
    115: "Rug", 116: "Bookshelf", 117: "Fireplace", 118: "Terrace Tables", 119: "New Wing Door",
    200: "Garden Gate", 201: "Pergola", 202: "Picnic Tables", 203: "Herb Beds", 204: "Fountain",
    205: "Lanterns", 206: "Stage", 207: "Ice Cream Stand", 208: "Tea Pavilion", 209: "Grand Arch",
}

# Orders per level: level 1 is the guided first day (13 small orders).
ORDERS_PER_LEVEL = {1: 13, 2: 6, 3: 6}
DEFAULT_ORDERS = lambda level: min(6 + level // 3, 14)
# The highest product level an order asks for: each level up a chain doubles the
# merges behind it, so late orders stay at levels 5 and 6 and grow in number
# and lines instead (the first three levels ask for at most level 3).
ORDER_TOP_LEVEL = lambda level: min(6, 4 + level // 10)
# Of every three order lines at product level 4 or more, how many ask for two:
# none up to level 13, then one, two from level 20 and all from level 25.
ORDER_DOUBLES = lambda level: 0 if level < 14 else 1 if level < 20 else 2 if level < 25 else 3

STARTING_WALLET = {"coins": 40, "gems": 10, "energy": 100, "exp": 0}
INVENTORY_MAX_SLOTS = 32


# ---------------------------------------------------------------------------
# Helpers
# ---------------------------------------------------------------------------

def kv(key, value):
    return {"Key": str(key), "Value": str(value)}


def item_id(type_id, item_type, level):
    return f"{type_id}_{item_type}_{level}"


def write(name, content):
    path = os.path.join(DATA_DIR, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(content, f, indent=1, ensure_ascii=False)
        f.write("\n")


def producer_id(type_id, level):
    return item_id(type_id, 2 if level >= FIRST_PRODUCER_LEVEL else 1, level)


def product_id(type_id, level):
    spec = PRODUCTS[type_id]
    if "producer_from" in spec and level >= spec["producer_from"]:
        return item_id(type_id, 2, level)
    return item_id(type_id, 1, level)


def chain_ids(type_id):
    if type_id in PRODUCERS:
        return [producer_id(type_id, l) for l in range(1, PRODUCER_LEVELS + 1)]
    if type_id in PRODUCTS:
        return [product_id(type_id, l) for l in range(1, len(PRODUCTS[type_id]["names"]) + 1)]
    if type_id in VALUE_ITEMS:
        return [item_id(type_id, 4, l) for l in range(1, VALUE_ITEMS[type_id]["levels"] + 1)]
    if type_id in BOXES:
        return [item_id(type_id, 7, l) for l in range(1, 4)]
    if type_id in CHESTS:
        return [item_id(type_id, 6, l) for l in range(1, 4)]
    if type_id == EVENT_CHAIN["type"]:
        return [item_id(type_id, 1, l) for l in range(1, len(EVENT_CHAIN["names"]) + 1)]
    raise KeyError(type_id)


def base_row(iid, item_type, level, type_id, merge_id, rarity, sell):
    return {
        "ID": iid, "ItemType": item_type, "ItemLevel": level, "ItemTypeID": type_id,
        "Rarity": rarity, "Cost": 0, "MergeID": merge_id, "IconID": iid, "SellPrice": sell,
        "SubType": 0, "SubTypeDrop": [], "SubTypeDropPoint": [], "MaxStackSubType": 0,
        "DropPerStackSubType": 0, "SubTypeRecharge": 0, "DropItem": [], "DropItemPoint": [],
        "NumberDropPerStack": 0, "MaxStack": 0, "StackRecharge": 0, "SpeedUpCost": 0,
        "DropItemLastID": "",
    }


def set_drops(row, weighted, pity):
    """weighted: list of (id, weight) adding up to 100; pity: taps before a forced drop."""
    assert sum(w for _, w in weighted) == 100, (row["ID"], weighted)
    row["DropItem"] = [kv(i, w) for i, w in weighted]
    row["DropItemPoint"] = [kv(i, pity(i, w)) for i, w in weighted]


def pity_for(weight):
    # Rare drops are forced after a bounded number of taps so a run of bad
    # luck never starves a chain.
    return max(3, min(30, round(200 / weight)))


# Drop shares of a producer by its level: (product level, weight) for the
# first chain and the second chain; single-chain producers fold both columns.
DROP_SHARES = {
    4: [(1, 45, 35), (2, 10, 10)],
    5: [(1, 35, 30), (2, 15, 15), (3, 3, 2)],
    6: [(1, 30, 25), (2, 17, 16), (3, 6, 6)],
    7: [(1, 25, 20), (2, 20, 17), (3, 9, 9)],
    8: [(1, 20, 18), (2, 20, 20), (3, 11, 11)],
}
# Stock of a producer by its level: drops per stack, stacks, seconds per stack.
# The first machine refills as fast as energy does (30 an hour); higher ones
# outpace it, so with several machines energy is what paces the player.
PRODUCER_STOCK = {4: (5, 6, 600), 5: (6, 6, 600), 6: (7, 6, 600), 7: (8, 6, 540), 8: (9, 6, 480)}


def producer_drop_table(level, chains, chain_id_of):
    weighted = []
    for product_level, w_a, w_b in DROP_SHARES[level]:
        if len(chains) == 1:
            weighted.append((chain_id_of(chains[0], product_level), w_a + w_b))
        else:
            weighted.append((chain_id_of(chains[0], product_level), w_a))
            weighted.append((chain_id_of(chains[1], product_level), w_b))
    return weighted


# ---------------------------------------------------------------------------
# Items
# ---------------------------------------------------------------------------

def build_items():
    rows = []

    def add_producer_like(type_id, level, ids, drops_to, rarity):
        iid = ids[level - 1]
        merge = ids[level] if level < len(ids) else ""
        if iid.split("_")[1] == "1":
            rows.append(base_row(iid, 1, level, type_id, merge, rarity, level))
            return
        row = base_row(iid, 2, level, type_id, merge, rarity + 2, 0)
        per_stack, stacks, period = PRODUCER_STOCK[level]
        set_drops(row, producer_drop_table(level, drops_to, lambda c, l: product_id(c, l)),
                  lambda i, w: pity_for(w))
        row["NumberDropPerStack"] = per_stack
        row["MaxStack"] = stacks
        row["StackRecharge"] = period
        row["SpeedUpCost"] = 4 + level
        if level == PRODUCER_LEVELS:
            # The top producer also trickles energy into the cells around it.
            row["SubType"] = 1
            row["SubTypeDrop"] = [kv("202_4_1", 100)]
            row["SubTypeDropPoint"] = [kv("202_4_1", 5)]
            row["MaxStackSubType"] = 1
            row["DropPerStackSubType"] = 2
            row["SubTypeRecharge"] = 3600
        rows.append(row)

    for type_id, spec in PRODUCERS.items():
        ids = chain_ids(type_id)
        for level in range(1, PRODUCER_LEVELS + 1):
            add_producer_like(type_id, level, ids, spec["drops"], 3)

    for type_id, spec in PRODUCTS.items():
        ids = chain_ids(type_id)
        for level in range(1, len(ids) + 1):
            if "makes" in spec and level >= spec["producer_from"]:
                add_producer_like(type_id, level, ids, [spec["makes"]], 3)
            else:
                merge = ids[level] if level < len(ids) else ""
                # An order line pays trunc(level x rarity / chain length / 2) task-pass tickets: a rarity
                # of the chain's length pays half the item's level, so orders pay from the pass's level 8.
                rows.append(base_row(ids[level - 1], 1, level, type_id, merge, len(ids), level))

    for type_id, spec in VALUE_ITEMS.items():
        ids = chain_ids(type_id)
        for level in range(1, spec["levels"] + 1):
            merge = ids[level] if level < len(ids) else ""
            rows.append(base_row(ids[level - 1], 4, level, type_id, merge, 1, 0))

    box_drops = {
        "energy": [[("202_4_1", 70), ("202_4_2", 30)], [("202_4_2", 60), ("202_4_3", 40)],
                   [("202_4_3", 60), ("202_4_4", 40)]],
        "coins": [[("204_4_1", 70), ("204_4_2", 30)], [("204_4_2", 60), ("204_4_3", 40)],
                  [("204_4_3", 60), ("204_4_4", 40)]],
        "mixed": [[("202_4_1", 40), ("204_4_1", 40), ("206_4_1", 20)],
                  [("202_4_2", 30), ("204_4_2", 30), ("209_4_1", 15), ("206_4_1", 15), ("1_1_2", 5), ("4_1_2", 5)],
                  [("202_4_3", 25), ("204_4_3", 25), ("209_4_2", 15), ("206_4_2", 15), ("1_1_3", 10),
                   ("4_1_3", 10)]],
    }
    for type_id, spec in BOXES.items():
        ids = chain_ids(type_id)
        for level in range(1, 4):
            merge = ids[level] if level < 3 else ""
            row = base_row(ids[level - 1], 7, level, type_id, merge, 2, 0)
            set_drops(row, box_drops[spec["drops"]][level - 1], lambda i, w: pity_for(w))
            row["NumberDropPerStack"] = 2 + level
            row["MaxStack"] = 1
            row["StackRecharge"] = 0
            row["DropItemLastID"] = "999_999_999"
            rows.append(row)

    # Chests also hold parts of the first two machines, so machines grow by play and the shop is only
    # a shortcut; the later machines' parts come with the levels and milestones after them.
    chest_drops = [
        [("2_1_2", 15), ("3_1_2", 15), ("1_1_1", 10), ("4_1_1", 10), ("202_4_1", 25), ("204_4_1", 25)],
        [("2_1_3", 10), ("5_1_3", 10), ("1_1_2", 10), ("4_1_2", 10), ("202_4_2", 30), ("204_4_2", 20),
         ("206_4_1", 10)],
        [("1_1_3", 12), ("4_1_3", 12), ("202_4_3", 26), ("204_4_3", 15), ("206_4_2", 10), ("209_4_2", 15),
         ("210_4_1", 10)],
    ]
    for type_id, spec in CHESTS.items():
        ids = chain_ids(type_id)
        for level in range(1, 4):
            merge = ids[level] if level < 3 else ""
            row = base_row(ids[level - 1], 6, level, type_id, merge, 3, 0)
            set_drops(row, chest_drops[level - 1], lambda i, w: pity_for(w))
            row["NumberDropPerStack"] = 2 + 2 * level
            row["MaxStack"] = 1
            row["StackRecharge"] = spec["open"][level - 1]
            row["SpeedUpCost"] = 3 * level * level
            row["Cost"] = spec.get("price", [0, 0, 0])[level - 1]
            row["DropItemLastID"] = "999_999_999"
            rows.append(row)

    rows.append(base_row("300_1_1", 1, 1, 300, "", 1, 0))

    ids = chain_ids(EVENT_CHAIN["type"])
    for level in range(1, len(ids) + 1):
        merge = ids[level] if level < len(ids) else ""
        row = base_row(ids[level - 1], 1, level, EVENT_CHAIN["type"], merge, 1 + level // 3, 0)
        # Freeing a bubbled recipe costs its level in gems (a 25th of its cost).
        row["Cost"] = 25 * level
        rows.append(row)
    # The small board's own producer: it writes recipe notes for energy.
    stand = base_row(EVENT_PRODUCER["id"], 2, 1, EVENT_PRODUCER["type"], "", 3, 0)
    set_drops(stand, [("500_1_1", 85), ("500_1_2", 15)], lambda i, w: pity_for(w))
    stand["NumberDropPerStack"] = 6
    stand["MaxStack"] = 2
    stand["StackRecharge"] = 900
    stand["SpeedUpCost"] = 5
    rows.append(stand)
    return rows


def build_info_max_level():
    rows = []
    for type_id in sorted(PRODUCERS):
        rows.append({"Key": str(type_id), "Value": ",".join(chain_ids(type_id)),
                     "Source": "Shop,Chest,Level", "LevelThreshold": 0})
    for type_id, spec in sorted(PRODUCTS.items()):
        producer = next(t for t, p in PRODUCERS.items() if type_id in p["drops"]) \
            if any(type_id in p["drops"] for p in PRODUCERS.values()) else None
        if producer is not None:
            sources = [producer_id(producer, l) for l in range(FIRST_PRODUCER_LEVEL, PRODUCER_LEVELS + 1)]
        else:
            maker = next(t for t, p in PRODUCTS.items() if p.get("makes") == type_id)
            sources = [product_id(maker, l) for l in range(PRODUCTS[maker]["producer_from"],
                                                             len(PRODUCTS[maker]["names"]) + 1)]
        rows.append({"Key": str(type_id), "Value": ",".join(chain_ids(type_id)),
                     "Source": ",".join(sources), "LevelThreshold": len(spec["names"]) - 2})
    for type_id in sorted(VALUE_ITEMS):
        rows.append({"Key": str(type_id), "Value": ",".join(chain_ids(type_id)),
                     "Source": "Shop,Order", "LevelThreshold": 0})
    for type_id in sorted(BOXES) + sorted(CHESTS):
        rows.append({"Key": str(type_id), "Value": ",".join(chain_ids(type_id)),
                     "Source": "Shop,Order", "LevelThreshold": 0})
    rows.append({"Key": "300", "Value": "300_1_1", "Source": "Bubble", "LevelThreshold": 0})
    rows.append({"Key": str(EVENT_CHAIN["type"]), "Value": ",".join(chain_ids(EVENT_CHAIN["type"])),
                 "Source": "Event", "LevelThreshold": 0})
    rows.append({"Key": str(EVENT_PRODUCER["type"]), "Value": EVENT_PRODUCER["id"],
                 "Source": "Event", "LevelThreshold": 0})
    return rows


# ---------------------------------------------------------------------------
# Levels and orders
# ---------------------------------------------------------------------------

def chain_unlock_level():
    """Player level from which each product chain can be made."""
    unlock = {}
    for type_id, spec in PRODUCERS.items():
        for c in spec["drops"]:
            unlock[c] = spec["unlock"]
    for type_id, spec in PRODUCTS.items():
        if "makes" in spec:
            # The brewing producer needs a few levels of merging first.
            unlock[spec["makes"]] = unlock[type_id] + 4
    return unlock


def orderable_levels(level, since):
    """Highest product level an order of `level` may ask for on a chain made since `since`."""
    return 2 + (level - since + 2) // 3


def order_chains(level):
    unlock = chain_unlock_level()
    return sorted(c for c, u in unlock.items() if u <= level and "makes" not in PRODUCTS[c])


def make_order(level, n, chains, fresh, unlock, shift):
    """The lines of order n of a level: alternating between the newest chains and
    the older ones, with two lines from level 4 on and three from level 15 on."""
    lines = 1 + (level >= 4 and n % 2 == 0) + (level >= 15 and n % 3 == 0)
    cond, used = [], set()
    for k in range(lines):
        pool = fresh if (n + k) % 2 == 0 else chains
        c = pool[(n * 3 + k * 5 + level + shift) % len(pool)]
        if c in used:
            c = next((x for x in chains if x not in used), c)
        used.add(c)
        top = min(orderable_levels(level, unlock[c]), len(PRODUCTS[c]["names"]) - 1, ORDER_TOP_LEVEL(level))
        lvl = max(1, top - ((n + k + shift // len(pool)) % 3))
        amount = 1 + ((n + k) % 3 < ORDER_DOUBLES(level)) if lvl >= 4 else 1 + (n + k) % 2
        cond.append((product_id(c, lvl), amount))
    return cond


def level_orders(level, count, chains, fresh, unlock, level1_script):
    conds, seen = [], set()
    for n in range(1, count + 1):
        if level == 1:
            cond = level1_script[n - 1]
        else:
            # Try the next chain choices until the order differs from the
            # level's earlier ones.
            for shift in range(len(chains) * 3):
                cond = make_order(level, n, chains, fresh, unlock, shift)
                if tuple(cond) not in seen:
                    break
        seen.add(tuple(cond))
        conds.append(cond)
    return conds


def chains_of(conds):
    return {int(i.split("_")[0]) for cond in conds for i, _ in cond}


# Level tasks by kind: "1_4_1" is ready the moment level 4 begins, so the
# restaurant's task list shows how a ready task is finished and claimed.
LEVEL_TASKS = {1: {"level": 4, "title": "Welcome the regulars", "rewards": [("206_4_1", 1), ("201_7_1", 1)]}}


def build_levels_and_tasks():
    unlock = chain_unlock_level()
    tasks, levels = [], []
    level1_script = [  # The guided first day: two small chains, one step at a time.
        [("2_1_1", 1)], [("3_1_1", 1)], [("2_1_2", 1)], [("2_1_1", 2)], [("3_1_2", 1)],
        [("2_1_2", 1), ("3_1_1", 1)], [("2_1_3", 1)], [("3_1_2", 2)], [("2_1_2", 2)],
        [("3_1_3", 1)], [("2_1_3", 1), ("3_1_1", 1)], [("2_1_2", 1), ("3_1_2", 1)], [("3_1_3", 1), ("2_1_1", 1)],
    ]
    for level in range(1, MAX_LEVEL + 1):
        count = ORDERS_PER_LEVEL.get(level, DEFAULT_ORDERS(level))
        chains = order_chains(level)
        fresh = [c for c in chains if unlock[c] >= level - 2] or chains
        conds = level_orders(level, count, chains, fresh, unlock, level1_script)
        # All of a level's orders are current from its start, and a daily order is
        # only drawn on a chain none of them asks for: leave one older chain free.
        daily_chains_open = {c for c, u in unlock.items() if u <= level}
        if level >= DAILY_GROUPS[1]["unlock"] and daily_chains_open <= chains_of(conds):
            older = [c for c in chains if c not in fresh] or chains
            rest = older[level % len(older)]
            chains = [c for c in chains if c != rest]
            conds = level_orders(level, count, chains, fresh, unlock, level1_script)
        ids = []
        for n in range(1, count + 1):
            tid = f"0_{level}_{n}"
            cond = conds[n - 1]
            coins = 1 + (level + n) % 2 + (level >= 10)
            rewards = [kv(f"204_4_{min(6, coins)}", 1 + (n % 2))]
            if n == count:
                rewards.append(kv("206_4_1", 1))
            if level >= 5 and n % 4 == 0:
                rewards.append(kv("202_4_2", 1))
            if n == count - 1 and level % 4 == 3:
                rewards.append(kv("23_6_1", 1))
            if n == count - 1 and level % 3 == 1 and level >= 4:
                rewards.append(kv("201_7_1", 1))
            tasks.append({"TaskID": tid, "TaskType": 1, "UnlockRequirements": [],
                          "CompleteCondition": [kv(i, a) for i, a in cond],
                          "FunitureID": "", "Rewards": rewards})
            ids.append(tid)
        for kind, task in LEVEL_TASKS.items():
            if task["level"] == level:
                # A level task: done by reaching its level, claimed in the restaurant's task list.
                tid = f"{kind}_{level}_1"
                tasks.append({"TaskID": tid, "TaskType": 4, "UnlockRequirements": [kv(2, level)],
                              "CompleteCondition": [], "FunitureID": "",
                              "Rewards": [kv(k, a) for k, a in task["rewards"]]})
                ids.append(tid)
        levels.append({"Level": level, "Exp": 10 * level, "Rewards": level_rewards(level),
                       "TaskRequire": ids, "FunitureID": furniture_text(level),
                       "StoryID": "", "IconID": f"level_{level}"})
    return levels, tasks


def furniture_of_level(level):
    return 99 + level if level <= 20 else 179 + level


def furniture_text(level):
    fid = furniture_of_level(level)
    return f"{fid // 100}_{fid}_1"


def level_rewards(level):
    rewards = [kv(f"204_4_{min(6, 2 + level // 6)}", 1 + level % 2)]
    rewards.append(kv(f"206_4_{min(4, 1 + level // 10)}", 1))
    rewards.append(kv(f"202_4_{min(5, 2 + level // 8)}", 1))
    if level == 1:
        # Two snack boxes wait in the incoming queue at level 2, where its tutorial leads on to the orders.
        rewards.append(kv("201_7_1", 2))
    # The next producer arrives with the level before the one that needs it.
    for type_id, spec in PRODUCERS.items():
        if spec["unlock"] == level + 1 and spec["unlock"] > 1:
            rewards.insert(0, kv(producer_id(type_id, FIRST_PRODUCER_LEVEL), 1))
    # From level 4 every level hands out a part of a machine the player owns, so machines grow by
    # play: the newest machine's chain first, then the older ones in turn.
    owned = sorted((t for t, spec in PRODUCERS.items() if spec["unlock"] <= level), key=lambda t: -PRODUCERS[t]["unlock"])
    if level >= 4:
        part_level = 2 if level < 10 else 3
        rewards.append(kv(producer_id(owned[(level // 2) % len(owned)], part_level), 1 + (level % 2)))
    if level == 2:
        rewards.append(kv("101_6_1", 1))
    if level in (4, 9, 14, 19, 24, 29):
        rewards.append(kv("107_6_1", 1))
    if level in (6, 12, 18, 24):
        rewards.append(kv("209_4_3", 1))
    if level % 5 == 0:
        rewards.append(kv("210_4_2", 1))
    return rewards


def build_milestones():
    rows = []
    for day in range(1, 11):
        levels = list(range(3 * day - 2, min(3 * day, MAX_LEVEL - 1) + 1))
        rewards = [kv(f"204_4_{min(6, 2 + day // 3)}", 2), kv(f"206_4_{min(4, 1 + day // 4)}", 1)]
        if day % 2 == 0:
            rewards.append(kv("205_7_2", 1))
        if day % 3 == 0:
            rewards.append(kv("209_4_2", 1))
        if day >= 2:
            # A machine part of a chain owned by the milestone's first level, in turn.
            owned = sorted(t for t, spec in PRODUCERS.items() if spec["unlock"] <= levels[0])
            rewards.append(kv(producer_id(owned[day % len(owned)], 3), 1))
        rows.append({"ID": day, "Exp": 0, "Rewards": rewards, "LevelRequire": levels,
                     "IconID": f"milestone_{day}"})
    return rows


# ---------------------------------------------------------------------------
# Board, discovery, first game
# ---------------------------------------------------------------------------

def build_first_board():
    # The first merge tutorial joins the two plain parts "1_1_1" into "1_1_2",
    # so no other "1_1_2" may sit on the board.
    cells = [
        ("1_2_4", 4, 3, 0),
        ("1_1_1", 3, 2, 0), ("1_1_1", 3, 4, 0),
        ("2_1_1", 5, 2, 0), ("2_1_1", 5, 4, 0), ("3_1_1", 4, 1, 0), ("3_1_1", 4, 5, 0),
        ("203_7_1", 8, 6, 0), ("202_4_2", 8, 0, 0),
        # Cartons around the edge open when something merges next to them.
        ("2_1_2", 0, 0, 3), ("3_1_2", 0, 6, 3), ("2_1_1", 1, 3, 3), ("5_1_1", 0, 3, 3),
        ("6_1_1", 2, 0, 3), ("4_1_1", 2, 6, 3), ("204_4_2", 1, 0, 3), ("3_1_1", 1, 6, 3),
        ("2_1_3", 7, 0, 3), ("3_1_3", 7, 6, 3),
        # Cobwebbed finds that merge with what the fridge drops.
        ("2_1_1", 6, 2, 2), ("3_1_1", 6, 4, 2), ("204_4_1", 7, 3, 2),
    ]
    board = []
    for iid, x, y, status in cells:
        rec = {"ID": iid, "Point": {"X": x, "Y": y}, "ITEM_STATUS": status,
               "Stack": 0, "CurrentItemCandrop": 0, "DropItemTimeStamp": 0, "UnlockStart": 0}
        if iid == "1_2_4":
            rec["Stack"] = 1
            rec["CurrentItemCandrop"] = 30
        board.append(rec)
    return board


def build_first_drops():
    # The fridge's first taps are scripted so the first orders come together.
    return [{"ItemIDRoots": "1_2", "DropIDs": ["2_1_1", "3_1_1", "2_1_1", "2_1_1", "3_1_1",
                                               "2_1_1", "3_1_1", "3_1_1", "2_1_1", "2_1_1"]}]


def build_discovery():
    ids = []
    for type_id, spec in sorted(PRODUCTS.items()):
        ids += chain_ids(type_id)[2:]
    for type_id in sorted(PRODUCERS):
        ids += chain_ids(type_id)[FIRST_PRODUCER_LEVEL:]
    rewards = []
    for level in range(3, 11):
        r = [kv("Coin", 5 * level)]
        if level >= 5:
            r.append(kv("Gem", level // 2))
        if level >= 7:
            r.append(kv("202_4_2", 1))
        rewards.append({"Level": level, "Rewards": r})
    mini_ids = chain_ids(EVENT_CHAIN["type"])[1:]
    mini_rewards = [{"Level": l, "Rewards": [kv("Coin", 10 * l)] + ([kv("Gem", l - 3)] if l >= 5 else [])}
                    for l in range(2, len(EVENT_CHAIN["names"]) + 1)]
    mini_drops = [{"Level": l, "Rewards": [kv("500_1_1", 1 + (l >= 6))] + ([kv("500_1_2", 1)] if l >= 7 else [])}
                  for l in range(4, len(EVENT_CHAIN["names"]) + 1)]
    return ids, rewards, mini_ids, mini_rewards, mini_drops


def build_bubble_config():
    linked = []
    for spec in PRODUCERS.values():
        if len(spec["drops"]) == 2:
            a, b = spec["drops"]
            linked += [kv(a, b), kv(b, a)]
    # A bubble copy of a producer or a chest would hand out a free machine.
    never = []
    for type_id in PRODUCERS:
        never += chain_ids(type_id)[FIRST_PRODUCER_LEVEL - 1:]
    for type_id, spec in PRODUCTS.items():
        if "makes" in spec:
            never += chain_ids(type_id)[spec["producer_from"] - 1:]
    for type_id in list(BOXES) + list(CHESTS):
        never += chain_ids(type_id)
    return {
        "UnlockLevelID": 4, "NoneDropBubble": never + ["300_1_1"],
        "BasePercent": [0, 0, 8, 5], "PerLevel": [2, 1], "Max": [16, 8],
        "Change209_4_1_Percent": 25, "LuckyGiftPercent": 20, "MainTaskRequiredPercent": 10,
        "MainTaskRequiredItemTypeIDPercent": 5, "GemBonus": [150, 0, 200, 200],
        "GemBonusMax": [5, 0, 5, 5], "MaxDoubleBubble": 3, "LinkedItemTypeID": linked,
    }


# ---------------------------------------------------------------------------
# Daily content
# ---------------------------------------------------------------------------

# Daily-order groups: a customer type each. `chains` are the group's own
# chains, listed first; every other chain the player can make joins the group
# from the level it is made on, so that whatever the level's current orders
# ask for, each step keeps a candidate on a chain they leave free.
DAILY_GROUPS = {
    1: {"unlock": 7, "chains": [2, 3, 5, 6]},  # the daily-orders tutorial runs from level 7
    2: {"unlock": 8, "chains": [5, 6, 2, 3]},
    3: {"unlock": 9, "chains": [8, 9, 2, 5]},
    4: {"unlock": 12, "chains": [11, 3, 6, 8]},
    5: {"unlock": 15, "chains": [13, 14, 9, 11]},
    6: {"unlock": 20, "chains": [17, 19, 13, 14, 8]},
}
DAILY_STEPS = 12
DAILY_IDS_PER_STEP = 20  # room in the id's third part for every chain of a step


def daily_chains(group):
    """The group's chains in table order, each with the lowest level it is drawn at."""
    unlock = chain_unlock_level()
    spec = DAILY_GROUPS[group]
    others = sorted(c for c in unlock if c not in spec["chains"])
    return [(c, max(spec["unlock"], unlock[c])) for c in spec["chains"] + others]


def daily_item_level(c, since, step):
    unlock = chain_unlock_level()
    top = min(len(PRODUCTS[c]["names"]) - 2, orderable_levels(since, unlock[c]) + 1)
    # A chain that grows into a producer is asked for below its producer levels.
    top = min(top, PRODUCTS[c].get("producer_from", top + 1) - 1)
    return max(1, min(top, 1 + (step + 1) // 3))


def build_daily_tasks():
    unlock = chain_unlock_level()
    rows = []
    for group, spec in DAILY_GROUPS.items():
        chains = daily_chains(group)
        assert len(chains) <= DAILY_IDS_PER_STEP
        for step in range(1, DAILY_STEPS + 1):
            for n, (c, since) in enumerate(chains, start=1):
                assert unlock[c] <= since, (group, c)
                lvl = daily_item_level(c, since, step)
                amount = 1 + (step % 3 == 0)
                rewards = [kv("Coin", 15 * step + 10 * group)]
                if step % 4 == 0:
                    rewards.append(kv("206_4_1", 1))
                if step >= 6 and n == 1:
                    rewards.append(kv(f"202_4_{min(5, 1 + step // 4)}", 1))
                rows.append({
                    "GameTask": {"TaskID": f"2_{group}_{(step - 1) * DAILY_IDS_PER_STEP + n}", "TaskType": 1,
                                 "UnlockRequirements": [],
                                 "CompleteCondition": [kv(product_id(c, lvl), amount)],
                                 "FunitureID": "", "Rewards": rewards},
                    "ItemType": group, "LevelUnlock": since, "SetNo": step,
                    "TimeLimit": 3600 * (2 + step // 3)})
    return rows


DAILY_MISSIONS = [  # (id, reward key, amount, count)
    (1, "Coin", 10, 1), (2, "Gem", 2, 1), (3, "Energy", 10, 50), (4, "Coin", 10, 30),
    (5, "Gem", 3, 5), (6, "Coin", 20, 1), (7, "Energy", 10, 3), (8, "Coin", 15, 2),
    (9, "Gem", 5, 1), (10, "Energy", 15, 2),
]
MISSION_NAMES = {
    1: "Log in", 2: "Take the free daily supply", 3: "Spend {0} energy", 4: "Merge {0} times",
    5: "Serve {0} orders", 6: "Buy energy with gems", 7: "Free {0} bubbles", 8: "Use {0} time skips",
    9: "Buy a furniture look", 10: "Buy {0} shop items",
}


# ---------------------------------------------------------------------------
# Shop, store, ads
# ---------------------------------------------------------------------------

def build_shop_items():
    unlock = chain_unlock_level()
    rows = []
    for type_id, spec in sorted(PRODUCTS.items()):
        if "makes" in spec or type_id not in unlock:
            continue
        for level in (2, 3, 4):
            rows.append({"ID": product_id(type_id, level),
                         "Cost": [kv("Gem", 2 * level), kv("Coin", 25 * level)],
                         "Ads": 1 if level == 2 else 0, "Type_ID": type_id,
                         "LevelThreshold": max(5, unlock[type_id]), "Limit": 4 - level // 2})
    for type_id, spec in sorted(PRODUCERS.items()):
        rows.append({"ID": producer_id(type_id, 2), "Cost": [kv("Gem", 6), kv("Coin", 120)],
                     "Ads": 0, "Type_ID": type_id, "LevelThreshold": max(5, spec["unlock"]), "Limit": 2})
    rows += [
        {"ID": "202_4_2", "Cost": [kv("Gem", 3), kv("Coin", 40)], "Ads": 1, "Type_ID": 202,
         "LevelThreshold": 5, "Limit": 3},
        {"ID": "202_4_3", "Cost": [kv("Gem", 8)], "Ads": 0, "Type_ID": 202, "LevelThreshold": 8, "Limit": 2},
        {"ID": "204_4_3", "Cost": [kv("Coin", 6)], "Ads": 1, "Type_ID": 204, "LevelThreshold": 5, "Limit": 3},
        {"ID": "209_4_2", "Cost": [kv("Gem", 4), kv("Coin", 60)], "Ads": 1, "Type_ID": 209,
         "LevelThreshold": 5, "Limit": 2},
        {"ID": "210_4_1", "Cost": [kv("Gem", 6)], "Ads": 0, "Type_ID": 210, "LevelThreshold": 10, "Limit": 1},
        {"ID": "101_6_1", "Cost": [kv("Gem", 5), kv("Coin", 90)], "Ads": 0, "Type_ID": 101,
         "LevelThreshold": 6, "Limit": 2},
    ]
    return rows


def pack(pid, price, tier, name, items, life=86400):
    return {"PackID": pid, "Price": price, "PackTier": tier, "PackName": name,
            "Items": [kv(k, v) for k, v in items], "packLifeTime": life}


P = "com.marigold.kitchen."
DAILY_POOLS = 3
DAILY_POOL_SIZE = 6


def build_iap():
    packs = []
    for n, (price, gems) in enumerate([(0.99, 50), (4.99, 280), (9.99, 600), (19.99, 1300),
                                       (49.99, 3500), (99.99, 7500)], start=1):
        packs.append(pack(P + f"gempack{n}", price, f"tier{n}", f"name_gempack{n}", [("Gem", gems)]))
    for n, (price, coins) in enumerate([(0.99, 500), (4.99, 2800), (9.99, 6000), (19.99, 13000)], start=1):
        packs.append(pack(P + f"coinpack{n}", price, f"tier{n}", f"name_coinpack{n}", [("Coin", coins)]))
    packs += [
        pack(P + "starter1", 1.99, "tier2", "name_starter1",
             [("Gem", 100), ("Coin", 500), ("210_4_3", 1), ("4_2_4", 1)], 172800),
        pack(P + "starter2", 4.99, "tier3", "name_starter2",
             [("Gem", 300), ("Coin", 1500), ("210_4_5", 1), ("107_6_2", 1)], 172800),
        pack(P + "newstarter1", 1.99, "tier2", "name_newstarter1",
             [("Gem", 120), ("Energy", 100), ("209_4_3", 2)], 86400),
        pack(P + "newstarter2", 3.99, "tier3", "name_newstarter2",
             [("Gem", 250), ("Energy", 200), ("210_4_4", 1)], 86400),
        pack(P + "relaxcorneroffer", 2.99, "tier3", "name_relaxcorneroffer", [("Coin", 0)], 86400),
        pack(P + "hourglass1", 0.99, "tier1", "name_hourglass1", [("209_4_5", 2)], 3600),
        pack(P + "hourglass2", 2.99, "tier2", "name_hourglass2", [("209_4_5", 7)], 3600),
        pack(P + "hourglass3", 5.99, "tier3", "name_hourglass3", [("209_4_5", 16)], 3600),
        # The season passes' paid tracks: what they open is recorded by the
        # purchase grant; the goods are a welcome bonus.
        pack(P + "mergepass_vip", 4.99, "tier3", "name_mergepass_vip", [("Gem", 60)], 1728000),
        pack(P + "mergepass_super", 9.99, "tier4", "name_mergepass_super", [("Gem", 150), ("Energy", 50)], 1728000),
        pack(P + "goldpass", 4.99, "tier3", "name_goldpass", [("Gem", 60)], 1728000),
        pack(P + "mergeevent_pack", 2.99, "tier3", "name_mergeevent_pack",
             [("MiniTicket", 30), ("Gem", 50)], 14400),
    ]
    packs += endless_packs()
    for pool in range(1, DAILY_POOLS + 1):
        for n in range(1, DAILY_POOL_SIZE + 1):
            price = [0.99, 2.99, 4.99][pool - 1]
            items = [("Gem", 40 * pool + 10 * n), ("Coin", 200 * pool * n)]
            items.append([("202_4_3", 1), ("209_4_3", 1), ("210_4_3", 1)][n % 3])
            packs.append(pack(P + f"daily{pool}_{n}", price, f"tier{pool}", f"name_daily{pool}_{n}", items))
    return {"packs": packs}


def build_relax_corner():
    steps = [("Coin", 20), ("Energy", 5), ("202_4_1", 2), ("Coin", 30), ("Gem", 2),
             ("204_4_2", 2), ("Energy", 10), ("209_4_1", 1), ("Coin", 50), ("Gem", 3),
             ("202_4_2", 2), ("Coin", 60), ("205_7_1", 1), ("Energy", 15), ("Gem", 5),
             ("209_4_2", 1), ("Coin", 100), ("202_4_3", 1), ("Gem", 8), ("210_4_2", 1)]
    return {"packs": [pack("", 0, "", f"relax_step_{i + 1}", [s]) for i, s in enumerate(steps)]}


AD_PLACEMENTS = [  # (name, quota per day, cooldown seconds); exactly core/segment/AdPlacements.h's list
    ("Ad_Relax", 20, 180), ("Ad_EnergyItem", 3, 1800), ("Ad_ShopRefresh", 2, 3600),
    ("Ad_FreeItem", 3, 1200), ("Ad_Gem", 3, 1800), ("Ad_Coin", 3, 1800),
    ("Ad_ItemRecharge", 5, 600), ("Ad_Bubble", 10, 60), ("Ad_Luckygift_Bubble", 5, 300),
    ("Ad_Luckygift_Map", 5, 900), ("MilestoneX2", 10, 0), ("LevelUpx2", 10, 0),
    # The shop's daily supplies: once a day each, whatever the segment.
    ("Get_Free", 1, 0), ("Ad_Daily_Skip", 1, 0), ("Ad_EnergyChest", 1, 0), ("Ad_EnergyChest_1", 1, 0),
    ("Ad_EnergyChest_2_22", 1, 0), ("Ad_EnergyChest_2_23", 1, 0),
    ("Coin_Daily_0", 1, 0), ("Coin_Daily_1", 1, 0), ("Coin_Daily_2", 1, 0),
]


def build_player_classify():
    settings, conditions = [], []
    for segment in range(7):
        # Later segments may watch a few more supplies; paying players are
        # never interrupted, which the interstitial gate handles by itself.
        extra = 1 if segment in (2, 3) else 0
        settings.append({"adsSettings": [{"adsName": n, "adsQuota": q + (extra if q > 1 else 0),
                                          "adsCooldown": c} for n, q, c in AD_PLACEMENTS]})
        if segment in (1, 2, 3):
            conditions.append({"Task_ID": "0_1_1", "ToMapCount": 4 - segment, "DoneTaskCount": 6 - segment,
                               "DoneLevelCount": 0, "DecorCount": 2, "TimeCheck": 240 - 30 * segment})
        else:
            conditions.append({"Task_ID": "0_1_1", "ToMapCount": 1000, "DoneTaskCount": 1000,
                               "DoneLevelCount": 1000, "DecorCount": 1000, "TimeCheck": 300})
    return {"moneyThreshold": [0.99, 9.99, 19.99], "LevelThresholds": [7, 15, 21],
            "adsSettingsCollection": settings, "adsFullConditions": conditions, "LevelBannerAds": 8}


# ---------------------------------------------------------------------------
# Live events: the passes run; the others stay switched off until their designs land.
# ---------------------------------------------------------------------------

def item(key, number):
    return {"typeReward": key, "number": number}


def merge_pass_free(i):
    if i % 5 == 4:
        return [item("Gem", 5 + i // 5 * 3)]
    if i % 3 == 1:
        return [item("Energy", 10 + i)]
    return [item("Coin", 40 + 15 * i)]


# The endless chain: every fourth offer is bought; the first three free ones
# fill the first chest, the others need the bought ones.
ENDLESS_OFFERS = 24
ENDLESS_PRICES = [0.99, 1.99, 2.99, 4.99, 4.99, 9.99]
ENDLESS_CHESTS = [(8, [item("Gem", 5), item("202_4_3", 1)]),
                  (30, [item("Gem", 15), item("210_4_3", 1)]),
                  (60, [item("Gem", 40), item("209_4_4", 1), item("Coin", 500)])]


def endless_paid(i):
    return i % 4 == 3


def endless_offer(i):
    """The offer's rewards in display order, its key count last."""
    if endless_paid(i):
        tier = i // 4 + 1
        return [("Gem", 25 * tier), ("Coin", 250 * tier), ("Energy", 20 + 10 * tier), ("KeyEndless", 4 + tier)]
    goods = [("Coin", 30 + 10 * i), ("Energy", 8 + i // 2), ("Gem", 2 + i // 6)][i % 3]
    return [goods, ("KeyEndless", 2 if i == 0 else 3 if i < 4 else 1 + i % 2)]


def endless_packs():
    packs = []
    for i in range(ENDLESS_OFFERS):
        if endless_paid(i):
            price = ENDLESS_PRICES[i // 4]
            packs.append(pack(P + f"endless_{i + 1}", price, f"tier{i // 4 + 1}", f"name_endless_{i + 1}",
                              endless_offer(i), 432000))
    return packs


def build_events():
    tables = {}
    off = {"active": False, "dayStart": "2027/01/01", "dayEnd": "2027/12/31"}
    # The passes run from the first day a player reaches their level; each
    # merge drops 3.25 tickets on average, so a level takes 6 to 14 merges.
    on = {"active": True, "dayStart": "2024/01/01", "dayEnd": "2099/12/31"}
    tables["event_pass2_data"] = {"nameEvent": "Merge Pass", "level": 8, "time": 1728000, **on}
    merge_levels, need = [], 0
    for i in range(30):
        need += 20 + 2 * i
        merge_levels.append({
            "ticketRequire": need,
            "itemFree": {"items": merge_pass_free(i)},
            "itemVip": {"items": [item("Gem", 4 + i // 3)] if i % 2 == 0 else [item("202_4_3", 1)]},
            "itemSuper": {"items": [item("210_4_3" if i % 3 == 0 else "209_4_3", 1), item("Coin", 100 + 20 * i)]}})
    tables["item_event_pass2_data"] = {"ItemEventPass": merge_levels}
    # Orders pay half their items' levels in tickets: level 8's orders about 13, so the first
    # step (8) comes with the pass's first level and a level a day reaches the top (240) by day 11.
    tables["event_pass_data"] = {"nameEvent": "Order Pass", "level": 8, "time": 1728000, **on}
    vip = []
    for i in range(30):
        cell = [item("Gem", 3 + i // 3)]
        if i == 0:
            cell = [item("UprgadeEnergy", 1), item("Gem", 5), item("210_4_2", 1)]
        if i == 9:
            cell = [item("NewCustomer", 1), item("Gem", 8)]
        vip.append(cell)
    tables["item_event_pass_data"] = {"ItemEventPass": [
        {"ticketRequire": 8 * (i + 1), "itemFree": {"items": [item("Coin", 15 + 5 * i)]},
         "itemVip": {"items": vip[i]}} for i in range(30)]}
    # The endless offer runs in five-day cycles from the pass level on.
    tables["event_endless_data"] = {"nameEvent": "Endless Treats", "active": True, "level": 8,
                                    "time": 432000, "dayStart": "2024/01/01"}
    tables["item_event_endless_data"] = {"ItemEndlessData": [
        {"type": 1 if endless_paid(i) else 0, "rewards": [kv(k, v) for k, v in endless_offer(i)]}
        for i in range(ENDLESS_OFFERS)]}
    tables["item_key_endless_data"] = {"KeyEndlessData": [
        {"key": k, "rewards": rewards} for k, rewards in ENDLESS_CHESTS]}
    tables["event_rank_data"] = {"nameEvent": "Chef Duel", "level": 6, "time": 604800, **off}
    tables["item_event_rank_data"] = [{"Rewards": [kv("Gem", 20), kv("Coin", 200)]},
                                      {"Rewards": [kv("Gem", 10), kv("Coin", 100)]}]
    # The league: half-hour rounds for three days against 19 cooks. A round
    # brings about 60 new board items, a fifth of them ticketed; the strongest
    # opponent makes 2.5 points a minute (75 a round), so a player who merges
    # steadily reaches the top three in a round or two. A day's rest follows.
    tables["event_rank2_data"] = {"nameEvent": "Chef League", "level": 9, "time": 604800, **on,
                                  "roundDuration": 1800, "totalEventDuration": 259200,
                                  "cooldownDuration": 86400, "botScoreInterval": 60,
                                  "percentSpawnTicket": 0.2}
    tables["item_event_rank2_data"] = {"rewards": [
        {"Rewards": [kv("Gem", 30), kv("Coin", 300), kv("205_7_3", 1)]},
        {"Rewards": [kv("Gem", 15), kv("Coin", 150), kv("202_4_3", 1)]},
        {"Rewards": [kv("Gem", 5), kv("Coin", 80), kv("204_4_2", 1)]}]}
    # A coin spin costs 200, 400, 800 and then 1600 for the rest of the day.
    tables["event_spin_data"] = {"nameEvent": "Lucky Spoon", "active": True, "level": 10,
                                 "minCoin": 200, "maxCoin": 1000, "countDownAds": 1800}
    tables["item_event_spin_data"] = [{"Rewards": [kv(k, v) for k, v in seg]} for seg in (
        (("Coin", 150),), (("Gem", 5),), (("Energy", 15),), (("209_4_2", 1),),
        (("Coin", 400),), (("Gem", 12),), (("204_4_3", 1),), (("Energy", 10), ("Coin", 100), ("210_4_1", 1)))]
    # The merge event runs every week from level 10: a producer tap pays a
    # ticket one time in ten (at the latest on the tenth tap).
    tables["event_merge_data"] = {"nameEvent": "Recipe Fair", "active": True, "level": 10, "time": 604800,
                                  "dayStart": "2024/01/01", "minGem": 10, "maxGem": 80,
                                  "countDownAds": 600, "percentTicket": 10}
    tables["event_merge_board"] = {"IIDOnBoard": [{"ID": i, "X": x, "Y": y, "ITEM_STATUS": 0}
                                                  for i, x, y in EVENT_BOARD]}
    tables["event_daily_reward_data"] = {"nameEvent": "Daily Treats", "active": True, "level": 5}
    days = []
    for d in range(28):
        days.append({"Rewards": [kv(["Coin", "Energy", "Gem", "209_4_1"][d % 4],
                                    [30 + 5 * d, 10 + d, 2 + d // 7, 1][d % 4])]})
    # The last day of the first two weeks shows every reward it holds.
    days[6] = {"Rewards": [kv("Gem", 5), kv("Coin", 100), kv("202_4_2", 1)]}
    days[13] = {"Rewards": [kv("Gem", 8), kv("Coin", 150), kv("204_4_2", 1)]}
    for g in (5, 10, 15, 25):  # chests after 8, 15, 22 and 28 taken days
        days.append({"Rewards": [kv("Gem", g), kv("205_7_3", 1)]})
    tables["item_daily_reward_data"] = days
    return tables


# ---------------------------------------------------------------------------
# Texts
# ---------------------------------------------------------------------------

def duration(seconds):
    if seconds % 3600 == 0:
        return f"{seconds // 3600} h"
    if seconds >= 60:
        return f"{seconds // 60} min"
    return f"{seconds} s"


def task_titles(tasks, texts):
    """A title per task for the task list and its detail: what the customer asks for."""
    titles = {}
    for task in tasks:
        names = [texts.get("name_" + c["Key"], c["Key"]) for c in task["CompleteCondition"]]
        kind = int(task["TaskID"].split("_")[0])
        if kind in LEVEL_TASKS:
            titles[task["TaskID"] + "_title"] = LEVEL_TASKS[kind]["title"]
        if not names:
            continue
        wanted = names[0] if len(names) == 1 else ", ".join(names[:-1]) + " and " + names[-1]
        titles[task["TaskID"] + "_title"] = "Serve " + wanted
    return titles


def value_text(typ, n):
    """A value item's line, in the singular for one ("Gives 1 coin.")."""
    text = VALUE_ITEMS[typ]["des"].format(n=n)
    if n == 1:
        for plural, single in (("coins", "coin"), ("gems", "gem"), ("seconds", "second")):
            text = text.replace(f" {plural}", f" {single}")
    return text


# Shop names of the packs; a pack not listed is named after its id.
PACK_NAMES = {
    "gempack1": "Gem Handful", "gempack2": "Gem Cluster", "gempack3": "Gem Pouch", "gempack4": "Gem Chest",
    "gempack5": "Gem Vault", "gempack6": "Gem Mountain",
    "coinpack1": "Coin Stack", "coinpack2": "Coin Pouch", "coinpack3": "Coin Chest", "coinpack4": "Coin Vault",
    "starter1": "Starter Pack", "starter2": "Big Starter Pack",
    "newstarter1": "Welcome Pack", "newstarter2": "Big Welcome Pack",
    "relaxcorneroffer": "Relax Corner Offer",
    "hourglass1": "Small Hourglass Pack", "hourglass2": "Hourglass Pack", "hourglass3": "Big Hourglass Pack",
    "mergepass_vip": "Merge Pass VIP", "mergepass_super": "Merge Pass Super", "goldpass": "Gold Pass",
}
DAILY_PACK_NAMES = ["Daily Snack", "Daily Platter", "Daily Feast"]  # by pool


def pack_title(base):
    if base in PACK_NAMES:
        return PACK_NAMES[base]
    if base.startswith("daily") and "_" in base and base[5:base.index("_")].isdigit():
        pool = int(base[5:base.index("_")])
        if 1 <= pool <= len(DAILY_PACK_NAMES):
            return DAILY_PACK_NAMES[pool - 1]
    return base.replace("_", " ").title()


def item_texts(items):
    names = {}
    for type_id, spec in PRODUCERS.items():
        for iid, n in zip(chain_ids(type_id), spec["names"]):
            names[iid] = n
    for type_id, spec in PRODUCTS.items():
        for iid, n in zip(chain_ids(type_id), spec["names"]):
            names[iid] = n
    for type_id, spec in VALUE_ITEMS.items():
        for iid, n in zip(chain_ids(type_id), spec["names"]):
            names[iid] = n
    for type_id, spec in list(BOXES.items()) + list(CHESTS.items()):
        for iid, n in zip(chain_ids(type_id), spec["names"]):
            names[iid] = n
    for iid, n in zip(chain_ids(EVENT_CHAIN["type"]), EVENT_CHAIN["names"]):
        names[iid] = n
    names["300_1_1"] = "Lucky Gift"
    names[EVENT_PRODUCER["id"]] = EVENT_PRODUCER["name"]

    texts = {}
    for row in items:
        iid, t, typ = row["ID"], row["ItemType"], row["ItemTypeID"]
        name = names[iid]
        if typ in VALUE_TABLES:
            des = value_text(typ, VALUE_TABLES[typ][row["ItemLevel"] - 1])
        elif iid == EVENT_PRODUCER["id"]:
            des = "Tap to write recipe notes. Refills over time."
        elif t == 2:
            drops = sorted({d["Key"].split("_")[0] for d in row["DropItem"]})
            what = " and ".join(PRODUCTS[int(d)]["theme"].lower() for d in drops)
            des = f"Tap to make {what}. Refills over time."
        elif t == 6:
            des = f"Opens in {duration(row['StackRecharge'])}, then gives {row['NumberDropPerStack']} surprises."
        elif t == 7:
            des = f"Tap for {row['NumberDropPerStack']} free goodies, no energy needed."
        elif iid == "300_1_1":
            des = "Free it for a surprise gift."
        elif typ in PRODUCERS:
            des = "Merge these parts to build a kitchen machine."
        elif typ in PRODUCTS and "makes" in PRODUCTS[typ]:
            des = f"Kitchen gear for {PRODUCTS[PRODUCTS[typ]['makes']]['theme'].lower()}. " \
                  "Merge two to make something better."
        elif typ in PRODUCTS:
            des = f"{PRODUCTS[typ]['theme']} for the menu. Merge two to make something better."
        else:
            des = "Merge two to make something better."
        texts["name_" + iid] = name
        texts["des_" + iid] = des
        nxt = row["MergeID"]
        texts["Info_" + iid] = des if not nxt else f"{des} Merges into {names[nxt]}."
    return texts


def merge_tutorial_texts():
    """The lines of the merge screen's tutorials that its own screens start."""
    return {
        "tut_show_order_info": "This customer wants this item. Tap it to see which chain it comes from.",
        "tut_recharge_free": "This one needs time to refill, but your first speed-up is on the house: tap Free!",
        "tut_recharge_done": "Ready again! Tap it to make new items.",
        "tut_first_buy_energy": "Low on energy? Trade a few gems for 100 energy right here.",
        "tut_daily_task_2": "Serve a daily order in time and the next one asks a little more and pays even "
                            "better!",
        "txt_later": "Later",
        "txt_open_it": "Open it",
        "txt_Free": "Free",
    }


def other_texts(iap):
    texts = {"txt_milestone_title": "Day {0} milestone", "txt_player_level": "Level {0}"}
    for level in range(1, MAX_LEVEL + 1):
        texts[f"name_level_{level}"] = f"{FURNITURE_NAMES[furniture_of_level(level)]}"
    for day in range(1, 11):
        texts[f"name_day_{day}"] = f"Day {day}"
    for mid, _, _, count in DAILY_MISSIONS:
        texts[f"txt_Mission_Name_{mid}"] = MISSION_NAMES[mid].format(count)
    for p in iap["packs"]:
        base = p["PackName"].replace("name_", "")
        texts.setdefault(p["PackName"], pack_title(base))
    texts.update({"name_Coin": "Coins", "name_Gem": "Gems", "name_Energy": "Energy"})
    texts.update({"txt_merge_pass": "Merge Pass", "txt_order_pass": "Order Pass", "txt_claim": "Claim",
                  "txt_locked": "Locked", "txt_pass_start": "A new season has begun!", "txt_max": "MAX",
                  "txt_track_Free": "Free", "txt_track_Vip": "VIP", "txt_track_Super": "Super",
                  "txt_unlock_Vip": "Unlock VIP", "txt_unlock_Super": "Unlock Super",
                  "txt_endless_offer": "Endless Treats", "txt_free": "Free", "txt_you_got": "You got",
                  "txt_tap_to_continue": "Tap to continue",
                  "txt_no_more_reward": "You took every treat! New ones come soon."})
    for i in range(ENDLESS_OFFERS):
        if endless_paid(i):
            texts[f"name_endless_{i + 1}"] = f"Endless Treat {i // 4 + 1}"
    texts.update({"name_mergeevent_pack": "Recipe Fair Pack", "txt_merge_event": "Recipe Fair",
                  "txt_merge_event_start": "A new Recipe Fair week has begun! Here are 5 tickets.",
                  "txt_merge_event_info": "Spend a ticket to place a Recipe Note. Merge notes into better "
                                          "recipes: each new recipe lights up the track and pays a reward.",
                  "txt_merge_event_shop": "Ticket shop", "txt_go_to_shop": "Get tickets",
                  "txt_tilepatch_ads_remaining": "Videos left today:", "txt_ads_not_ready": "No video right now",
                  "txt_max_ads": "No more videos today", "txt_unlock": "Free it", "txt_board_full": "Board full"})
    return texts


# ---------------------------------------------------------------------------
# Writing
# ---------------------------------------------------------------------------

def main():
    items = build_items()
    write("Item_Data", items)
    write("Info_Max_Level", build_info_max_level())
    levels, tasks = build_levels_and_tasks()
    write("Level_Data", levels)
    write("task_data", tasks)
    write("Milestones_Data", build_milestones())
    write("First_Board_Data", build_first_board())
    write("First_Drops_Data", build_first_drops())
    ids, rewards, mini_ids, mini_rewards, mini_drops = build_discovery()
    write("DiscoveryList", ids)
    write("DiscoveryRewards", rewards)
    write("MiniDiscoveryList", mini_ids)
    write("MiniDiscoveryRewards", mini_rewards)
    write("MiniDropItems", mini_drops)
    write("Double_Bubble_Config", build_bubble_config())
    write("collectible_data", {"collectibles": [
        {"id": 1000000, "amount": STARTING_WALLET["coins"]}, {"id": 2000000, "amount": STARTING_WALLET["gems"]},
        {"id": 3000000, "amount": STARTING_WALLET["energy"]}, {"id": 4000000, "amount": STARTING_WALLET["exp"]}]})
    write("Buy_Slot", [0, 0, 0] + [10 + 5 * (n - 3) for n in range(3, INVENTORY_MAX_SLOTS)])
    write("decoration_data", {"decorationsCollection": [
        {"id": fid, "skinPrices": [0, 0, 150 + 25 * (fid % 100)] + ([400 + 40 * (fid % 100)] if fid % 3 == 0 else []),
         "currencies": [0, 0, 1] + ([1] if fid % 3 == 0 else [])} for fid in FURNITURE_NAMES]})
    write("DailyTask", build_daily_tasks())
    write("DailyMissions", [{"ID": i, "Rewards": [kv(k, v)], "Count": c} for i, k, v, c in DAILY_MISSIONS])
    write("Shop_Item_Config", build_shop_items())
    iap = build_iap()
    relax = build_relax_corner()
    write("IAP_Config", iap)
    write("relax_corner", relax)
    write("Player_Classify_Data", build_player_classify())
    write("version_data", {"androidVersion": "0.1.0", "iosVersion": "0.1.0", "RateUs": 1, "CheatIDs": []})
    write("remote_CMP", {"type": "1"})
    write("new_update", {"show": False, "obligatory": False})
    write("show_pack_for_ios", {"isShow": True})
    write("test_ids", {"ids": []})
    for key, table in build_events().items():
        write(key, table)

    texts = item_texts(items)
    texts.update(other_texts(iap))
    texts.update(task_titles(tasks, texts))
    texts.update(merge_tutorial_texts())
    loc_dir = os.path.join(DATA_DIR, "localization")
    os.makedirs(loc_dir, exist_ok=True)
    path = os.path.join(loc_dir, "en.json")
    existing = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            existing = json.load(f)
    existing.update(texts)  # keeps interface texts that others added
    with open(path, "w", encoding="utf-8") as f:
        json.dump(dict(sorted(existing.items())), f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
